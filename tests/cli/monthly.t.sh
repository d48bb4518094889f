# monthly: the months of a fiscal year starting in April in both views, one statement or all,
# the adjustment choice; its print as a PDF file and the chart of the year as a PNG file.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT [FlgU]: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"","",,,,%s,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "${5:-}")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
rows() { awk -F'\t' -v codes=" $* " 'index(codes, " " $1 " ")' | bars; }

cli init
cli unit add 0 "令和6年度" "data/2024"
cli unit setup 0 --fiscal-start 2024-04-01 --tax-mode 0
cli chart load 0 0

voucher 2024/04/15 1110 3010 100000
voucher 2024/05/01 6040 1110 1200
voucher 2025/03/31 1110 4010 50000
voucher 2025/03/31 6100 1110 3000 1

out="$(cli monthly 0 --statement pl)"
expect "captions" "code|科目名|24年04月|24年05月|24年06月|24年07月|24年08月|24年09月|24年10月|24年11月|24年12月|25年01月|25年02月|25年03月|月合計" \
  "$(echo "$out" | head -1 | bars)"
expect "movement" "6040|　　旅 費 交 通 費||1200|||||||||||1200
6810|　　青申控除前所得||-1200||||||||||47000|45800" "$(echo "$out" | rows 6040 6810)"
expect "pl only" "" "$(echo "$out" | rows 1110)"

cum="$(cli monthly 0 --view cumulative)"
expect "cumulative" "1110|　　　現　　金|100000|98800|98800|98800|98800|98800|98800|98800|98800|98800|98800|145800|" \
  "$(echo "$cum" | rows 1110)"
expect "every statement" "3" "$(echo "$cum" | rows 1110 6040 6810 | wc -l | tr -d ' ')"

# 整理伝票は除く: the adjustment voucher of March counts nowhere.
expect "adjustment excluded" "6810|　　青申控除前所得||-1200||||||||||50000|48800" \
  "$(cli monthly 0 --statement pl --adjustment 1 | rows 6810)"

expect "usage" "2" "$(cli monthly 0 --view yearly >/dev/null 2>&1; echo $?)"

expect "print pages" "1" "$(cli print monthly 0 --statement pl --view cumulative --pdf "$DIR/m.pdf")"
test -s "$DIR/m.pdf"
cli monthly 0 --chart "$DIR/chart.png"
expect "chart" "PNG" "$(head -c 4 "$DIR/chart.png" | tail -c 3)"
