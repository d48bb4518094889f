# template store/list/read/delete: a voucher stored as a template and the lines a new voucher gets.
. "$(dirname "$0")/lib.sh"

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

# Lines 1, 2 and 5 in the journal; loaded for correction they are lines 1, 2 and 3.
voucher v1.csv ',1,"2025/04/01","5020","","","",10000,,"家賃","4月分",3,,,,,,,,,' \
               ',2,"2025/04/01","6100","","","",500,,"","",,,,,,,,,,' \
               ',5,"2025/04/01","","1110","","",,10500,"","",,,,,,,,,,'
expect "voucher 1" 1 "$(cli voucher write 0 "$DIR/v1.csv")"
voucher v2.csv ',1,"2025/04/02","6100","1110","","",300,300,"","",,,,,,,,,,'
expect "voucher 2" 2 "$(cli voucher write 0 "$DIR/v2.csv")"

expect "store" 3 "$(cli template store 0 7 1 --name 家賃)"
expect "store without a name" 1 "$(cli template store 0 3 2)"
expect "list" "3||1
7|家賃|3" "$(cli template list 0 | bars)"

# A new voucher (number 3) gets the lines closed up, with names, categories and their labels.
expect "read" "3|1|5020|仕入|||10000|3|10%||||||||家賃|4月分|0|0|0
3|2|6100|消耗品費|||500||||||||||||0|0|0
3|3||||||||1110|現金|||10500|||||0|0|0" "$(cli template read 0 7 | bars)"

# Storing under a number in use replaces every line; --name renames it.
expect "replace" 1 "$(cli template store 0 7 2 --name 雑費)"
expect "replaced" "3||1
7|雑費|1" "$(cli template list 0 | bars)"
expect "read replaced" "3|1|6100|消耗品費|||300|||1110|現金|||300|||||0|0|0" "$(cli template read 0 7 | bars)"

set +e
msg="$(cli template delete 0 7 2>&1)"; expect "delete without --yes" 1 $?
expect "question" "この雛型を削除してもよろしいですか。
削除するには --yes を付けてください。" "$msg"
cli template delete 0 7 --yes; expect "delete" 0 $?
msg="$(cli template read 0 7 2>&1 >/dev/null)"; expect "read deleted exit" 1 $?
expect "read deleted" "登録ｺｰﾄﾞ 7 の雛型はありません。" "$msg"
cli template delete 0 7 --yes 2>/dev/null; expect "delete again" 1 $?
msg="$(cli template store 0 4 99 2>&1 >/dev/null)"; expect "unknown voucher exit" 1 $?
expect "unknown voucher" "伝票番号 99 の伝票はありません。" "$msg"
cli template store 0 4 1 --name 一二三四五六七八九十一二三四五六七八九十一 2>/dev/null; expect "long name" 2 $?
cli template store 0 x 1 2>/dev/null; expect "bad number" 2 $?
set -e
expect "refusals change nothing" "3||1" "$(cli template list 0 | bars)"
echo ok
