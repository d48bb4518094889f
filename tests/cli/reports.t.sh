# trial-balance and summary: the grids of the trial balance tabs with the 0円印刷 choice and of
# the description summary with 残高合計0円, from the balances of calc; their prints as PDF files;
# the refusals for accounts the screens would not open a summary for.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",,,,,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "$5")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
rows() { awk -F'\t' -v codes=" $* " 'index(codes, " " $1 " ")' | bars; }  # rows of some codes

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

voucher 2025/02/10 1110 3010 100000 "元入れ"
voucher 2025/05/01 6040 1110 1200 "旅費／電車"
voucher 2025/05/02 6040 1110 3000 "旅費／タクシー"
voucher 2025/05/03 6040 1110 800 ""
voucher 2025/05/04 6040 1110 500 "出張"
voucher 2025/06/04 1110 6040 500 "出張"
voucher 2025/06/01 1110 4010 50000 "売上／A社"
cli calc 0 --from 2025-04-01 --to 2025-12-31 >/dev/null

# The balance sheet: captions, rows as the grid shows them, the two totals last.
bs="$(cli trial-balance 0 --statement bs)"
expect "captions" "code|科目名|前 残 高|借    方|貸    方|当 残 高" "$(echo "$bs" | head -1 | bars)"
expect "cash" "1110|　　　現　　金|100,000|50,500|5,500|145,000" "$(echo "$bs" | rows 1110)"
expect "zero row shown" "1120|　　　普通預金１||||" "$(echo "$bs" | rows 1120)"
expect "totals" "借方合計|145,000|貸方合計|145,000" "$(echo "$bs" | tail -1 | bars)"

# しない: rows without figures go, the capital section and the headings stay.
hidden="$(cli trial-balance 0 --statement bs --zero hide)"
expect "bank hidden" "" "$(echo "$hidden" | rows 1120)"
expect "capital kept" "3510|　　前期繰越利益||||" "$(echo "$hidden" | rows 3510)"
expect "fewer rows" 17 "$(echo "$hidden" | wc -l | tr -d ' ')"
pl="$(cli trial-balance 0 --statement pl --zero hide)"
expect "income statement" "6040|　　旅 費 交 通 費||5,500|500|5,000||5,000|
6810|　　青申控除前所得||45,000||45,000||45,000|" "$(echo "$pl" | rows 6010 6040 6810)"
expect "manufacturing" "6830||||||||
借方合計|0|貸方合計|0" "$(cli trial-balance 0 --statement mc | tail -2 | bars)"

# The description summary, and without the descriptions whose closing amount is 0.
expect "descriptions" "摘　　要　　名|件数|前残高|借方|貸方|残高合計
その他|1||800||800
出張|2||500|500|
旅費|2||4,200||4,200
|5|0|5,500|500|5,000" "$(cli summary descriptions 0 6040 | bars)"
expect "descriptions hidden" "その他|1||800||800
旅費|2||4,200||4,200
|3|0|5,000|0|5,000" "$(cli summary descriptions 0 6040 --zero hide | tail -n +2 | bars)"

# The prints: the number of pages of each PDF.
expect "print A" 2 "$(cli print trial-balance-a 0 --statement bs --pdf "$DIR/a.pdf")"
expect "print B" 1 "$(cli print trial-balance-b 0 --statement pl --zero hide --pdf "$DIR/b.pdf")"
expect "description summary" 1 "$(cli print description-summary 0 6040 --pdf "$DIR/c.pdf")"
expect "details" 1 "$(cli print description-details 0 6040 --description 旅費 --pdf "$DIR/d.pdf")"
for f in a b c d; do expect "$f.pdf" "%PDF" "$(head -c 4 "$DIR/$f.pdf")"; done

set +e
msg="$(cli summary subaccounts 0 1110 2>&1)"; expect "no sub-accounts exit" 1 $?
expect "no sub-accounts" "勘定科目コード 1110 には補助科目がありません。" "$msg"
msg="$(cli summary descriptions 0 1000 2>&1)"; expect "heading exit" 1 $?
expect "heading" "勘定科目コード 1000 は仕訳に使う科目ではありません。" "$msg"
msg="$(cli print subaccount-summary 0 9999 --pdf "$DIR/e.pdf" 2>&1)"; expect "unknown account exit" 1 $?
expect "unknown account" "勘定科目コード 9999 はありません。" "$msg"
msg="$(cli print description-details 0 6040 --description 交際 --pdf "$DIR/e.pdf" 2>&1)"
expect "nothing to print exit" 1 $?
expect "nothing to print" "印刷するデータがありません。" "$msg"
cli trial-balance 0 2>/dev/null; expect "no statement" 2 $?
cli trial-balance 0 --statement cf 2>/dev/null; expect "unknown statement" 2 $?
cli trial-balance 0 --statement bs --zero none 2>/dev/null; expect "unknown zero choice" 2 $?
cli summary accounts 0 6040 2>/dev/null; expect "unknown summary" 2 $?
cli print trial-balance-a 0 --pdf "$DIR/e.pdf" 2>/dev/null; expect "print without statement" 2 $?
set -e
echo ok
