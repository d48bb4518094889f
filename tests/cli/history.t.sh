# journal history, verify-history and search on a unit with the first built-in chart.
. "$(dirname "$0")/lib.sh"

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

# A voucher written, corrected and deleted leaves three records (the time column is left out).
voucher v1.csv ',1,"2025/04/01","5020","1110","","",1000,1000,"ｶ)ﾐﾄﾞﾘ","",,,,,,,,,,'
cli voucher write 0 "$DIR/v1.csv" >/dev/null
voucher v1b.csv '1,1,"2025/04/01","5020","1110","","",1200,1200,"ｶ)ﾐﾄﾞﾘ","",,,,,,,,,,'
cli voucher write 0 "$DIR/v1b.csv" >/dev/null
cli voucher delete 0 1 --yes
expect "history" "1|voucher|1|add|late||1-1 2025-04-01 5020 1000 | 1110 1000 ｶ)ﾐﾄﾞﾘ
2|voucher|1|correct||1-1 2025-04-01 5020 1000 | 1110 1000 ｶ)ﾐﾄﾞﾘ|1-1 2025-04-01 5020 1200 | 1110 1200 ｶ)ﾐﾄﾞﾘ
3|voucher|1|delete||1-1 2025-04-01 5020 1200 | 1110 1200 ｶ)ﾐﾄﾞﾘ|" "$(cli journal history 0 | cut -f1,3- | bars)"
expect "one voucher" "3" "$(cli journal history 0 --voucher 1 | wc -l | tr -d ' ')"
expect "whole" "訂正・削除履歴 3 件の連鎖は正常です。" "$(cli journal verify-history 0)"

# An import adds lines recorded by their count and hash.
printf '%s\r\n' "$header" \
  '2,1,"2025/05/10","5020","1110","","",3000,3000,"仕入 カ）ミドリ","",,,,,,,,,,' \
  '3,1,"2025/05/20","5020","1110","","",8000,8000,"カ）ミドリ","",,,,,,,,,,' \
  '4,1,"2025/06/10","5020","1110","","",3000,3000,"","ｶ)ﾐﾄﾞﾘ",,,,,,,,,,' \
  '5,1,"2025/05/15","5020","1110","","",2500,2500,"ｶ)ｱｵｲ","",,,,,,,,,,' > "$DIR/in.csv"
cli journal import 0 "$DIR/in.csv" >/dev/null 2>&1
expect "import record" "import-add||add|late" "$(cli journal history 0 --operation import-add | cut -f3-6 | bars)"

# Search: a date range, an amount range and a half-width counterparty.
expect "search" "2|1|2025-05-10|5020|3000|1110|3000|仕入 カ）ミドリ|" \
  "$(cli journal search 0 --from 2025-05-01 --to 2025-05-31 --min 2000 --max 5000 --text 'ｶ)ﾐﾄﾞﾘ' | bars)"
expect "upper bound alone" "2
5" "$(cli journal search 0 --max 3000 --to 2025-05-31 | cut -f1)"

# One byte of a stored record changed by another tool: the check names it.
db="$DIR/data/2025/mdrE5Data.db"
sql="UPDATE JournalHistory SET linesAfter = replace(linesAfter, '1200', '1201') WHERE id = 2"
if command -v sqlite3 >/dev/null; then sqlite3 "$db" "$sql"; else python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute(sys.argv[2]); c.commit()' "$db" "$sql"; fi
status=0; msg="$(cli journal verify-history 0 2>&1)" || status=$?
expect "broken" "1 訂正・削除履歴の記録 2 が連鎖に合いません。記録が変更されています。" "$status $msg"
