# kessansho: the blue-return statement of a sole proprietor's computed year: its lines against
# the statements, the deduction by the stored answers and the year, the warning for an account
# taken off its line, and the four pages as a PDF file.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",,,,,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "$5")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
line() { awk -F'\t' -v p="$1" -v n="$2" '$1 == p && $2 == n' | bars; }  # line PAGE NUMBER

cli init
cli unit add 0 "令和7年分" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 1 >/dev/null
cli chart load 0 0

voucher 2025/01/01 1110 2310 1000000 "開業資金"
voucher 2025/02/10 5020 2020 300000 "仕入／A商事"
voucher 2025/02/20 1210 4010 2500000 "売上／B社"
voucher 2025/05/01 6040 1110 15000 "旅費"
voucher 2025/06/01 6170 1110 2200 "振込手数料"
voucher 2025/12/31 1310 5040 100000 "期末棚卸"
cli calc 0 --from 2025-01-01 --to 2025-12-31 >/dev/null

form="$(cli kessansho 0)"
pl="$(cli statements 0 --statement pl)"
amount() { echo "$pl" | awk -F'\t' -v c="$1" '$1 == c {print $3}'; }
expect "sales" "1|1|売上（収入）金額（雑収入を含む）|$(amount 4000)" "$(echo "$form" | line 1 1)"
expect "gross" "1|7|差引金額|$(amount 5050)" "$(echo "$form" | line 1 7)"
expect "free line" "1|25|支払手数料|2200" "$(echo "$form" | line 1 25)"
expect "expenses" "1|32|計|$(amount 6000)" "$(echo "$form" | line 1 32)"
expect "before" "1|41|青色申告特別控除前の所得金額|$(amount 6810)" "$(echo "$form" | line 1 41)"
expect "paper, 2025" "1|42|青色申告特別控除額|550000
1|43|所得金額|1732800" "$(echo "$form" | awk -F'\t' '$1 == 1 && $2 >= 42' | bars)"
expect "February" "2|2|2月|2500000|300000" "$(echo "$form" | line 2 2)"
expect "month total" "2|15|計|2500000|300000" "$(echo "$form" | line 2 15)"
balance="$(echo "$form" | awk -F'\t' '$1 == 4 && $3 == "合計" {print $5}' | sort -u | wc -l | tr -d ' ')"
expect "page 4 balances" "1" "$balance"

expect "e-Tax" "1|42|青色申告特別控除額|650000" "$(cli kessansho 0 --etax yes | line 1 42)"
expect "stored" "1|42|青色申告特別控除額|650000" "$(cli kessansho 0 | line 1 42)"

cli kessansho 0 --map free1=
expect "unmapped" "6170|　　支 払 手 数 料|0|2200" "$(cli kessansho 0 --list unmapped | bars)"
expect "print" "4" "$(cli print kessansho 0 --pdf "$DIR/k.pdf" 2>"$DIR/err")"
expect "warning" "6170 支払手数料: どの行にも割り当てられていません" "$(cat "$DIR/err")"
expect "k.pdf" "%PDF" "$(head -c 4 "$DIR/k.pdf")"
expect "bad line" "2" "$(cli kessansho 0 --map nowhere=6170 >/dev/null 2>&1; echo $?)"
