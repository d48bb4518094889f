# opening, previous, newyear and refresh-previous: opening balances and previous-year figures
# typed and derived, the roll-over into the next fiscal year with its refusals, and the refresh
# from an older unit.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",,,,0,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "$5")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
line() { awk -F'\t' -v code="$1" '$1 == code' | bars; }

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 1
cli chart load 0 0

# Opening balances: typed on ordinary accounts, the quick totals after each, then the derivation.
expect "typed" "借方合計	200000
貸方合計	0" "$(cli opening set 0 1110 200000)"
cli opening set 0 1210 300000 >/dev/null
expect "quick totals" "借方合計|500000
貸方合計|500000" "$(cli opening set 0 3010 500000 | bars)"
expect "grand totals" "借方合計|500000
貸方合計|500000" "$(cli opening recompute 0 | bars)"
expect "small heading" "1100|　　現　金・預　金|1|0|||200000|" "$(cli opening list 0 | line 1100)"
expect "top heading" "1000|資　　　　産|3|0|||500000|" "$(cli opening list 0 | line 1000)"
expect "account" "1110|　　　現　　金|0|0||1|200000|input" "$(cli opening list 0 | line 1110)"
expect "empty heading" "2000|負　　　　債|3|1||||" "$(cli opening list 0 | line 2000)"

if command -v sqlite3 >/dev/null; then
  sqlite3 "$DIR/data/2025/mdrE5Data.db" "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES ('1120', '001', 'A銀行'), ('1120', '002', 'B銀行'); UPDATE kamoku SET FlgD = 1 WHERE code = '1120'"
  cli opening set 0 1120 5 --sub 001 >/dev/null
  cli opening set 0 1120 7 --sub 002 >/dev/null
  expect "sub-accounts" "001|A銀行|5
002|B銀行|7" "$(cli opening list 0 1120 | bars)"
  expect "summed before deriving" "借方合計|500012
貸方合計|500000" "$(cli opening recompute 0 --subaccount-sums 1120 | bars)"
  expect "heading with sub-accounts" "1100|　　現　金・預　金|1|0|||200012|" "$(cli opening list 0 | line 1100)"
  cli opening set 0 1120 0 --sub 001 >/dev/null
  cli opening set 0 1120 0 --sub 002 >/dev/null
  cli opening recompute 0 --subaccount-sums 1120 >/dev/null
fi

# Previous-year figures: revenue less expenses in the subtotal, the totals by side.
cli previous set 0 4010 1000000 >/dev/null
expect "previous quick" "借方合計|600000
貸方合計|1000000" "$(cli previous set 0 5020 600000 | bars)"
expect "previous derived" "借方合計|600000
貸方合計|1000000" "$(cli previous recompute 0 | bars)"
expect "subtotal" "5050|　差　引　金　額　１|4|0||400000|400000|400000|" "$(cli previous list 0 | line 5050)"

set +e
msg="$(cli opening set 0 1000 5 2>&1 >/dev/null)"; expect "heading refused exit" 1 $?
expect "heading refused" "この科目の繰越金は入力できません。" "$msg"
cli opening set 0 3520 5 2>/dev/null; expect "profit line refused" 1 $?
cli previous set 0 5050 5 2>/dev/null; expect "subtotal refused" 1 $?
cli opening set 0 1110 abc 2>/dev/null; expect "not an amount" 2 $?
set -e

# The year: two vouchers in it, one after it.
voucher 2025/03/01 1110 4010 5000 "売上"
voucher 2025/12/10 6100 1110 1100 "文具"
voucher 2026/01/05 1110 4010 2200 "売上2"
old="$(md5sum < "$DIR/data/2025/mdrE5Data.db")"

set +e
msg="$(cli newyear 0 --closing 2025-12-31 --name "令和8年度" --folder data/2026 --numbering 0 2>&1 >/dev/null)"
expect "needs yes" 1 $?
expect "question" "新年度更新処理を実行しますが、実行してもよろしいでしょうか？
実行するには --yes を付けてください。" "$msg"
msg="$(cli newyear 0 --closing 2025-12-31 --name "x" --folder "data/20*26" --numbering 0 --yes 2>&1 >/dev/null)"
expect "bad path" "データパス名に誤りがありますので、訂正してください。" "$msg"
msg="$(cli newyear 0 --closing 2025-12-31 --name "x" --folder data/2025 --numbering 0 --yes 2>&1 >/dev/null)"
expect "folder exists" "同名のデータフォルダが既に存在しますので、実行できません。" "$msg"
cli newyear 0 --closing 2025-12-31 --name "x" --folder data/2026 --numbering 3 --yes 2>/dev/null
expect "bad numbering" 2 $?
set -e

expect "new unit" "1" "$(cli newyear 0 --closing 2025-12-31 --name "令和8年度" --folder data/2026 --numbering 0 --yes 2>/dev/null)"
expect "old unit unchanged" "$old" "$(md5sum < "$DIR/data/2025/mdrE5Data.db")"
expect "registered" "1|令和8年度|data/2026/" "$(cli unit list | sed -n 2p | bars)"
expect "next fiscal start" "会計期首=2026-01-01" "$(cli unit show 1 | grep '^会計期首=')"
expect "opening carried" "1110|　　　現　　金|0|0||1|203900|input" "$(cli opening list 1 | line 1110)"
expect "profit moved up" "3510|　　前期繰越利益|0|1|||3900|input
3520|　　青申控除前所得|0|1||10||" "$(cli opening list 1 | grep -E '^35[12]0' | bars)"
expect "balanced" "借方合計|503900
貸方合計|503900" "$(cli opening recompute 1 | bars)"
expect "previous carried" "4010|　　売　　　　　上|0|1||5000|||input" "$(cli previous list 1 | line 4010)"
expect "later vouchers" "1|1|2026-01-05" "$(cli journal list 1 | cut -f1-3 | bars)"

set +e
msg="$(cli newyear 1 --closing 2025-12-31 --name "x" --folder data/2027 --numbering 0 --yes 2>&1 >/dev/null)"
expect "second run exit" 1 $?
expect "second run" "既に新年度更新処理が実行されていますので、この処理は中止します。" "$msg"
set -e

# The refresh: the older unit's closing balances as they stand.
cli calc 0 --from 2025-01-01 --to 2025-12-31 >/dev/null
cli opening set 1 1110 1 >/dev/null
expect "refresh" "データのコピーが完了しました。" "$(cli refresh-previous 1 data/2025 --yes 2>&1)"
expect "refreshed" "1110|　　　現　　金|0|0||1|203900|input" "$(cli opening list 1 | line 1110)"
set +e
msg="$(cli refresh-previous 1 data/none --yes 2>&1)"; expect "refresh missing exit" 1 $?
expect "refresh missing" "エラーが発生しました: 前年度会計のデータベースが見つかりません。" "$msg"
msg="$(cli refresh-previous 1 "" --yes 2>&1)"; expect "refresh empty" "データパス名が設定されていないので、実行できません。" "$msg"
set -e
