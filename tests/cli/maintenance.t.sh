# journal export/import/renumber/delete-range/reassign and learned rebuild, with the refusals
# of the destructive ones without --yes.
. "$(dirname "$0")/lib.sh"
numbers() { cli journal list "$1" | cut -f1-4,7 | bars | tr '\n' ' '; }  # SNo|line|date|debit|credit ...

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0
cli unit add 1 "写し" "data/copy"
cli unit setup 1 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 1 0

# Three vouchers, the first dated after the other two.
voucher v1.csv ',1,"2025/04/02","5020","","001","",700,,"水道代／６月分","",3,,,,,,,,,' \
               ',2,"2025/04/02","","1110","","",,700,"","",,,,,,,,,,'
voucher v2.csv ',1,"2025/04/01","5020","1110","","",100,100,"仕入","",,,,,,,,,,'
voucher v3.csv ',1,"2025/04/01","6100","5020","","002",50,50,"","",,,,,,,,,,' \
               ',2,"2025/04/01","6100","1110","","",20,20,"","",,,,,,,,,,'
for v in v1 v2 v3; do cli voucher write 0 "$DIR/$v.csv" >/dev/null; done
journal="$(cli journal list 0)"

# Export: the header and five lines, UTF-8 with a mark and CR LF.
expect "export count" 5 "$(cli journal export 0 "$DIR/Denpyo.CSV" 2>/dev/null)"
expect "export message" "ＣＳＶ出力が完了しました。" "$(cli journal export 0 "$DIR/one.CSV" --from 2 --to 2 2>&1 >/dev/null)"
expect "mark" "efbbbf" "$(head -c 3 "$DIR/Denpyo.CSV" | od -An -tx1 | tr -d ' \n')"
expect "lines" 6 "$(grep -c $'\r$' "$DIR/Denpyo.CSV")"
expect "first line" '1,1,"2025/04/02","5020","","001","",700,,"水道代／６月分","",3,,,,0,0,0,0,,' \
  "$(sed -n 2p "$DIR/Denpyo.CSV" | tr -d '\r')"
expect "range" 2 "$(grep -c $'\r$' "$DIR/one.CSV")"

# Round trip: into the other unit it recreates the journal; into the same one it changes nothing.
expect "import elsewhere" 5 "$(cli journal import 1 "$DIR/Denpyo.CSV" --mode add-only 2>/dev/null)"
expect "recreated" "$journal" "$(cli journal list 1)"
expect "add-only again" 0 "$(cli journal import 1 "$DIR/Denpyo.CSV" 2>/dev/null)"
msg="$(cli journal import 0 "$DIR/Denpyo.CSV" --mode add-overwrite --yes 2>&1 >/dev/null)"
expect "count message" " 5 件の仕訳を読込見ました。" "$msg"
expect "unchanged" "$journal" "$(cli journal list 0)"

# Renumbering by date: 2 and 3 (4/1) come first, 1 (4/2) last.
expect "renumber" "終わりました" "$(cli journal renumber 0 --yes 2>&1)"
expect "renumbered" "1|1|2025-04-01|5020|1110 2|1|2025-04-01|6100|5020 2|2|2025-04-01|6100|1110 3|1|2025-04-02|5020| 3|2|2025-04-02||1110 " \
  "$(numbers 0)"

# Reassigning 5020 to 5030 on both sides clears the sub-account of the side it changes.
subs() { cli journal list 0 | awk -F'\t' '$1==2 && $2==1 {print "credit " $15} $1==3 && $2==1 {print "debit " $13}' | tr '\n' '|'; }
expect "sub-accounts before" "credit 002|debit 001|" "$(subs)"
expect "reassign" "2|1" "$(cli journal reassign 0 5020 5030 --yes | bars)"
expect "reassigned" "1|1|2025-04-01|5030|1110 2|1|2025-04-01|6100|5030 2|2|2025-04-01|6100|1110 3|1|2025-04-02|5030| 3|2|2025-04-02||1110 " \
  "$(numbers 0)"
expect "sub-accounts cleared" "credit |debit |" "$(subs)"

# Deleting a range.
expect "delete range" 2 "$(cli journal delete-range 0 2 2 --yes)"
expect "deleted" "1|1|2025-04-01|5030|1110 3|1|2025-04-02|5030| 3|2|2025-04-02||1110 " "$(numbers 0)"

# Replacing the whole journal with the export brings the five lines back.
expect "replace" 5 "$(cli journal import 0 "$DIR/Denpyo.CSV" --mode replace --yes 2>/dev/null)"
expect "replaced" "$journal" "$(cli journal list 0)"

expect "rebuild" "" "$(cli learned rebuild 0 --yes 2>&1)"

set +e
msg="$(cli journal renumber 0 2>&1)"; expect "renumber without --yes" 1 $?
expect "renumber question" "伝票番号を日付順に付け直します。
実行するには --yes を付けてください。" "$msg"
msg="$(cli journal delete-range 0 1 9999 2>&1)"; expect "delete without --yes" 1 $?
expect "delete question" "指定した範囲の伝票を削除します。
実行するには --yes を付けてください。" "$msg"
msg="$(cli journal reassign 0 1110 1120 2>&1)"; expect "reassign without --yes" 1 $?
expect "reassign question" "実行してもよいですか。
実行するには --yes を付けてください。" "$msg"
msg="$(cli learned rebuild 0 2>&1)"; expect "rebuild without --yes" 1 $?
expect "rebuild question" "学習箱の再構築を実行します。
実行するには --yes を付けてください。" "$msg"
cli journal import 0 "$DIR/Denpyo.CSV" --mode replace >/dev/null 2>&1; expect "replace without --yes" 1 $?
cli journal import 0 "$DIR/Denpyo.CSV" --mode add-overwrite >/dev/null 2>&1; expect "overwrite without --yes" 1 $?
msg="$(cli journal export 0 "$DIR/Denpyo.CSV" 2>&1)"; expect "export over a file" 1 $?
expect "overwrite question" "同名のファイルがあります。上書をしてもよいですか？
上書きするには --yes を付けてください。" "$msg"
msg="$(cli journal delete-range 0 x 3 --yes 2>&1)"; expect "bad bound" 1 $?
expect "bad bound message" "'x' は整数ではありません。" "$msg"
cli journal export 0 "$DIR/new.CSV" --from 1 --to y >/dev/null 2>&1; expect "bad export bound" 1 $?
expect "nothing written" no "$([ -e "$DIR/new.CSV" ] && echo yes || echo no)"
cli journal import 0 "$DIR/Denpyo.CSV" --mode bogus >/dev/null 2>&1; expect "bad mode" 2 $?
cli journal import 0 "$DIR/missing.CSV" >/dev/null 2>&1; expect "missing file" 1 $?
set -e
expect "refusals changed nothing" "$journal" "$(cli journal list 0)"
# Import into a fresh unit: LF-only line ends, a blank first line and a quoted line break lose
# nothing; a line that cannot be stored is named, counted, and makes the exit code 1.
cli unit add 2 "取込" "data/import"
cli unit setup 2 --fiscal-start 2025-01-01 --tax-mode 0
printf '\n%s\n%s\n%s\n' "$header" \
  '1,1,"2025/04/01","5020","1110","","",100,100,"二行の
摘要","",,,,,,,,,,' \
  '10000,1,"2025/04/02","5020","1110","","",200,200,"a,b","",,,,,,,,,,' > "$DIR/lf.CSV"
expect "lf import" 2 "$(cli journal import 2 "$DIR/lf.CSV" 2>/dev/null)"
expect "export without a range takes every voucher" 2 "$(cli journal export 2 "$DIR/all.CSV" 2>/dev/null)"
expect "line break kept" 1 "$(tr -d '\r' < "$DIR/all.CSV" | grep -c '^摘要","",')"
expect "comma kept" 1 "$(grep -c '"a,b"' "$DIR/all.CSV")"
printf '%s\r\n%s\r\n%s\r\n' "$header" \
  '20,1,"2025/04/03","5020","1110","","",300,300,"","",,,,,,,,,,' \
  '0,1,"2025/04/03","5020","1110","","",10000000000000,1,"","",,,,,,,,,,' > "$DIR/bad.CSV"
set +e
msg="$(cli journal import 2 "$DIR/bad.CSV" 2>&1 >/dev/null)"; expect "a line refused" 1 $?
set -e
expect "refusal message" " 3 件の仕訳を読込見ました。
1 件を取り込みました。1 件は取り込めませんでした。
3 行目: 伝票番号 '0' は 1 から 999999999 の範囲にありません。" "$msg"
echo ok
