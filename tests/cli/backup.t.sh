# backup, restore by registering the copy, repair and table-copy, with their refusals.
. "$(dirname "$0")/lib.sh"

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0
voucher v1.csv ',1,"2025/04/01","5020","1110","","",100,100,"仕入","",,,,,,,,,,'
cli voucher write 0 "$DIR/v1.csv" >/dev/null
journal="$(cli journal list 0)"

# The copy lands under a time-stamped folder with the unit folder's own name.
written="$(cli backup 0 "$DIR/bk" 2>"$DIR/msg")"
expect "written" "yes" "$(echo "$written" | grep -qE "^$DIR/bk/[0-9]{4}年[0-9]{2}月[0-9]{2}日[0-9]{2}時[0-9]{2}分/2025/$" && echo yes)"
expect "done" "データのバックアップは終わりました。" "$(head -1 "$DIR/msg")"

# Registering the copied folder restores the unit with the same journal.
cli unit add 5 "復元" "$written"
expect "restored" "$journal" "$(cli journal list 5)"

# A target that cannot be written is a failure.
touch "$DIR/plain"
status=0; cli backup 0 "$DIR/plain/bk" 2>"$DIR/msg" || status=$?
expect "unwritable exit" 1 "$status"
expect "unwritable" "データのバックアップが出来ませんでした。|保存先のフォルダを作成できないか、書き込めません。" \
  "$(head -2 "$DIR/msg" | tr '\n' '|' | sed 's/|$//')"
status=0; cli backup 0 "C:x" 2>"$DIR/msg" || status=$?
expect "path refused" "1 保存先のデータパス名が正しくないので、確かめてください。" "$status $(cat "$DIR/msg")"

expect "repair" "データ修復及びインデックスの再構築が終わりました。|mdrE5Data.db：異常はありません。|HM.db：異常はありません。" \
  "$(cli repair 0 2>&1 | tr '\n' '|' | sed 's/|$//')"

# Table copy: asks for --yes; a table the other file lacks changes nothing.
status=0; cli table-copy 0 "$written/mdrE5Data.db" denpyou1 2>/dev/null || status=$?
expect "needs yes" 1 "$status"
status=0; msg="$(cli table-copy 0 "$DIR/HM.db" denpyou1 --yes 2>&1)" || status=$?
expect "missing table" "1 コピー元のデータベースにテーブル \"denpyou1\" がありません。" "$status $msg"
expect "unchanged" "$journal" "$(cli journal list 0)"
cli voucher write 0 "$DIR/v1.csv" >/dev/null
expect "copied back" 'テーブル "denpyou1" のコピーが完了しました。' \
  "$(cli table-copy 0 "$written/mdrE5Data.db" denpyou1 --yes 2>&1)"
expect "journal back" "$journal" "$(cli journal list 0)"
