# statements: the tabs of the financial statements of a manufacturing corporation's year with the
# 0円印刷 choice, from the balances of calc; the three prints of each statement as PDF files.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",,,,,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "$5")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
rows() { awk -F'\t' -v codes=" $* " 'index(codes, " " $1 " ")' | bars; }  # rows of some codes

cli init
cli unit add 0 "第5期" "data/2025"
cli unit setup 0 --fiscal-start 2025-04-01 --tax-mode 0 >/dev/null
cli chart load 0 3

voucher 2025/04/01 1120 3010 3000000 "資本金払込"
voucher 2025/04/10 7120 2020 800000 "材料仕入／A商事"
voucher 2025/04/25 7210 1120 400000 "工員給与"
voucher 2025/05/20 1210 4010 2500000 "売上／B社"
voucher 2025/06/01 6080 1110 12000 "旅費／出張"
voucher 2025/06/02 6080 1110 3000 "旅費／タクシー"
voucher 2025/06/03 1110 1120 100000 "引出"
cli calc 0 --from 2025-04-01 --to 2026-03-31 >/dev/null

bs="$(cli statements 0 --statement bs)"
expect "captions" "code|科　目　名|期    末|期    首|増    減" "$(echo "$bs" | head -1 | bars)"
expect "cash and a zero bank account" "1110|　　　現　　金|85000|0|85000
1121|　　　普通預金２|0|0|0" "$(echo "$bs" | rows 1110 1121)"
# The balance sheet balances: the side totals of the computation.
expect "side totals" "9910|　　　借　方　合　計|5085000|0|5085000
9920|　　　貸　方　合　計|5085000|0|5085000" "$(echo "$bs" | rows 9910 9920)"

# しない: rows without figures go; the capital section and the headings stay.
hidden="$(cli statements 0 --statement bs --zero hide)"
expect "zero bank hidden" "" "$(echo "$hidden" | rows 1121)"
expect "capital kept" "3510|　　積 立 金|0|0|0" "$(echo "$hidden" | rows 3510)"
expect "heading kept" "1300|有形固定資産|0|0|0" "$(echo "$hidden" | rows 1300)"

pl="$(cli statements 0 --statement pl --zero hide)"
expect "income captions" "code|科　目　名|決算(A)|前年実績(B)|(A) - (B)|比(%)" "$(echo "$pl" | head -1 | bars)"
expect "income rows" "5040|　　当期製造原価|1200000|0|1200000|
6080|　　旅 費 交 通 費|15000|0|15000|
6870|　　当期未処分利益|1285000|0|1285000|" "$(echo "$pl" | rows 5040 6010 6080 6870)"
expect "manufacturing" "code|科　目　名|決算(A)|前年実績(B)|(A) - (B)|
7400|　当期製造原価|-1200000|0|-1200000|" "$(cli statements 0 --statement mc --zero hide | sed -n '1p;$p' | bars)"

# The prints: the number of pages of each PDF; B and C exist for bs and pl only.
for s in bs pl; do for v in a b c; do
  expect "print $s $v" 1 "$(cli print statement 0 --statement $s --variant $v --pdf "$DIR/$s$v.pdf")"
  expect "$s$v.pdf" "%PDF" "$(head -c 4 "$DIR/$s$v.pdf")"
done; done
expect "print mc" 1 "$(cli print statement 0 --statement mc --pdf "$DIR/mc.pdf")"
expect "no C of mc" "--variant b and c print bs or pl only" \
  "$(cli print statement 0 --statement mc --variant c --pdf "$DIR/x.pdf" 2>&1 | head -1 || true)"

# The settlement report: the cover, the two-column balance sheet with the note read from
# Memo1.rih, the income statement (two pages), the manufacturing statement and the appropriation.
printf '%s' '{\rtf1\ansi\ansicpg932{\fonttbl{\f0 x;}}\'"'"'92\'"'"'8d\'"'"'8b\'"'"'4c\par}' > "$DIR/data/2025/Memo1.rih"
expect "settlement" 6 "$(cli print settlement 0 --pdf "$DIR/settlement.pdf")"
expect "settlement.pdf" "%PDF" "$(head -c 4 "$DIR/settlement.pdf")"
