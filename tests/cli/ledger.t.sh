# ledger: the listing of an account and of a sub-account over the stored period, amounts
# plain; its print with the range items and the two-sided option; the index labels with the
# refusals for a font size that is no number and for no group ticked.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION : one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","%s","",%s,%s,"%s","",,,,,,,,,,' \
    "$1" "$2" "$3" "" "$4" "$4" "$5")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

voucher 2025/02/10 1110 3010 100000 "元入れ"
voucher 2025/04/01 6040 1110 1200 "旅費／電車"
voucher 2025/04/01 6040 1110 3000 "旅費／タクシー"
voucher 2025/05/07 1110 4010 50000 "売上／A社"
cli calc 0 --from 2025-04-01 --to 2025-12-31 >/dev/null

expect "cash ledger" "伝票番号|枝番|日付|消費税|相手科目|摘要１|摘要２|借　　方|貸　　方|残　　高
|||||繰り越し||||100000
2|1|2025/04/01||旅費交通費|旅費／電車|||1200|98800
3|1|||旅費交通費|旅費／タクシー|||3000|95800
||||| ＊＊ 04 月　計　＊＊||0|4200|95800
4|1|2025/05/07||売上|売上／A社||50000||145800
||||| ＊＊ 05 月　計　＊＊||50000|0|145800
|||||　　　　合　　　計||50000|4200|145800" "$(cli ledger 0 1110 | bars)"
expect "no such account" 1 "$(cli ledger 0 0001 2>/dev/null; echo $?)"

expect "one account" 1 "$(cli print ledger 0 --account 1110 --pdf "$DIR/a.pdf")"
expect "pdf" "%PDF" "$(head -c 4 "$DIR/a.pdf")"
expect "range" 3 "$(cli print ledger 0 --range accounts --first 1110 --last 6040 --without-lines skip --pdf "$DIR/b.pdf")"
expect "range two-sided" 5 "$(cli print ledger 0 --range accounts --first 1110 --last 6040 --without-lines skip --duplex --pdf "$DIR/c.pdf")"
expect "no bounds" 1 "$(cli print ledger 0 --range accounts --pdf "$DIR/d.pdf" 2>/dev/null; echo $?)"

expect "labels" 1 "$(cli print index-labels 0 --pdf "$DIR/e.pdf")"
expect "font size" "フォント数には数字を入力してください。" "$(cli print index-labels 0 --font-size x --pdf "$DIR/f.pdf" 2>&1)"
expect "no group" "印刷する科目の種類を選んでください。" "$(cli print index-labels 0 --groups , --pdf "$DIR/f.pdf" 2>&1)"
