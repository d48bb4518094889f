# voucher write/show/delete and journal list/check on a unit with the first built-in chart.
. "$(dirname "$0")/lib.sh"

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

# New vouchers take the next number; lines 1, 2 and 5 are written as typed.
voucher v1.csv ',1,"2025/04/01","5020","","","",10000,,"仕入,東京","",3,,,,,,,,,' \
               ',2,"2025/04/01","6100","","","",500,,"","",,,,,,,,,,' \
               ',5,"2025/04/01","","1110","","",,10500,"","",,,,,,,,,,'
expect "first voucher" 1 "$(cli voucher write 0 "$DIR/v1.csv")"
voucher v2.csv ',,"2025-04-02","6100","1110","","",300,300,"","",,,,1,,,,,,'
expect "second voucher" 2 "$(cli voucher write 0 "$DIR/v2.csv")"
expect "journal" "1|1|2025-04-01|5020|仕入|10000||||仕入,東京||0||||
1|2|2025-04-01|6100|消耗品費|500||||||0||||
1|5|2025-04-01||||1110|現金|10500|||0||||
2|1|2025-04-02|6100|消耗品費|300|1110|現金|300|||0||||" "$(cli journal list 0 | bars)"

# Shown as the entry screen loads it: the lines closed up to 1, 2, 3.
expect "show" "1|1|2025-04-01|5020|仕入|||10000|3|||||||仕入,東京||0|0|0|0|0
1|2|2025-04-01|6100|消耗品費|||500||||||||||0|0|0|0|0
1|3|2025-04-01|||||||1110|現金|||10500||||0|0|0|0|0" "$(cli voucher show 0 1 | bars)"
expect "adjustment voucher" "2|1|2025-04-02|6100|消耗品費|||300||1110|現金|||300||||1|0|0|0|0" "$(cli voucher show 0 2 | bars)"

# A file naming an existing voucher replaces it; a number that does not exist gives a new one.
voucher v1b.csv '1,1,"2025/04/03","5020","1110","","",700,700,"","",,,,,,,,,,'
expect "correction" 1 "$(cli voucher write 0 "$DIR/v1b.csv")"
expect "corrected" "1|1|2025-04-03|5020|仕入|||700||1110|現金|||700||||0|0|0|0|0" "$(cli voucher show 0 1 | bars)"
voucher v9.csv '9,1,"2025/04/04","5020","1110","","",1,1,"","",,,,,,,,,,'
expect "unknown number is new" 3 "$(cli voucher write 0 "$DIR/v9.csv")"

# Deleting the highest number frees it; a lower one stays used.
cli voucher delete 0 3 --yes
expect "highest reused" 3 "$(cli voucher write 0 "$DIR/v9.csv")"
cli voucher delete 0 2 --yes
expect "gap not reused" 4 "$(cli voucher write 0 "$DIR/v2.csv")"

expect "period" "1|1|2025-04-03|5020|仕入|700|1110|現金|700|||0||||
3|1|2025-04-04|5020|仕入|1|1110|現金|1|||0||||" "$(cli journal list 0 --from 2025-04-03 --to 2025/04/04 | bars)"

# Only accounts of the chart reach the journal, so the check finds nothing.
expect "check" "点検の結果、不正な伝票はありませんでした。ただし、仕訳の間違いなどは点検の対象外です。" "$(cli journal check 0 2>&1)"

set +e
voucher bad.csv ',1,"2025/04/01","5020","1110","","",10000,9000,"","",,,,,,,,,,'
msg="$(cli voucher write 0 "$DIR/bad.csv" 2>&1 >/dev/null)"; expect "unbalanced exit" 1 $?
expect "unbalanced" "(B) 伝票が不備ですから登録できません。" "$msg"
voucher bad.csv ',1,"2025/04/01","5020","1110","","",100,,"","",,,,,,,,,,'
msg="$(cli voucher write 0 "$DIR/bad.csv" 2>&1 >/dev/null)"; expect "code without amount exit" 1 $?
expect "code without amount" "(A) 伝票が不備ですから登録できません。" "$msg"
voucher bad.csv ',1,"2024/12/31","5020","1110","","",100,100,"","",,,,,,,,,,'
msg="$(cli voucher write 0 "$DIR/bad.csv" 2>&1 >/dev/null)"; expect "before the fiscal start exit" 1 $?
expect "before the fiscal start" "会計期首よりも古い年月日になっていますので、訂正してください。" "$msg"
voucher bad.csv ',1,"2025/04/01","5020","1110","","",100,100,"","",,,,,,,,,,,'
cli voucher write 0 "$DIR/bad.csv" 2>/dev/null; expect "malformed file" 1 $?
# As on the entry grid, a code must name a posting account of the chart.
voucher bad.csv ',1,"2025/04/01","5020","","","",100,,"","",,,,,,,,,,' ',3,"2025/04/01","","9999","","",,100,"","",,,,,,,,,,'
msg="$(cli voucher write 0 "$DIR/bad.csv" 2>&1 >/dev/null)"; expect "unknown account exit" 1 $?
expect "unknown account" "3行目の科目コード「9999」は勘定科目にありません。" "$msg"
voucher bad.csv ',1,"2025/04/01","1100","1110","","",100,100,"","",,,,,,,,,,'
msg="$(cli voucher write 0 "$DIR/bad.csv" 2>&1 >/dev/null)"; expect "heading account exit" 1 $?
expect "heading account" "1行目の科目コード「1100」は見出しや合計の科目なので、仕訳には使えません。" "$msg"
msg="$(cli voucher delete 0 1 2>&1)"; expect "delete without --yes" 1 $?
expect "question" "画面の仕訳を削除します。
削除してもよろしいですか。
削除するには --yes を付けてください。" "$msg"
cli voucher delete 0 99 --yes 2>/dev/null; expect "delete unknown" 1 $?
cli voucher show 0 99 2>/dev/null; expect "show unknown" 1 $?
cli voucher show 0 2>/dev/null; expect "show without number" 2 $?
cli journal list 0 --from yesterday 2>/dev/null; expect "bad date" 2 $?
set -e
expect "nothing written by refusals" 3 "$(cli journal list 0 | wc -l | tr -d ' ')"
echo ok
