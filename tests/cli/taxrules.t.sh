# tax-rules: the dated consumption-tax rules shipped with the program; journal check flags a
# transitional category that does not suit its line's date.
. "$(dirname "$0")/lib.sh"

share() { cli tax-rules --date "$1" | bars | awk -F'|' '$1 == "unregistered-purchase-share" {print $4}'; }
expect "80% until 2026-09-30" "80%" "$(share 2026-09-30)"
expect "70% from 2026-10-01" "70%" "$(share 2026-11-01)"
expect "50% from 2028-10-01" "50%" "$(share 2028-10-01)"
expect "nothing from 2031-10-01" "0%" "$(share 2031-10-01)"
expect "3割特例 in 2027" "special-30|2027-01-01|2028-12-31|30%|individual|yes" \
  "$(cli tax-rules --date 2027-06-01 | bars | grep '^special-30' | cut -d'|' -f1-6)"
expect "no 2割特例 in 2027" "" "$(cli tax-rules --date 2027-06-01 | grep '^special-20' || true)"
expect "every rule without a date" "15" "$(cli tax-rules | tail -n +2 | wc -l | tr -d ' ')"
expect "bad date" "2" "$(cli tax-rules --date 2027-02-30 >/dev/null 2>&1; echo $?)"

cli init
cli unit add 0 "令和8年度" "data/2026"
cli unit setup 0 --fiscal-start 2026-01-01 --tax-mode 0 --tax-basis 1 --rounding 1
cli chart load 0 0
cli chart export 0 "$DIR/k.csv" --yes
LC_ALL=C sed -i "s/^\(\"5020\",.*\),\r\$/\1,1\r/" "$DIR/k.csv"
cli chart import 0 "$DIR/k.csv" --yes >/dev/null
for line in '2026/09/30,7' '2026/11/01,7' '2026/11/01,14'; do
  voucher v.csv "$(printf ',1,"%s","5020","1110","","",11000,11000,"","",%s,,,0,,,,0,,' "${line%,*}" "${line#*,}")"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
done
expect "check" "2|1|2026-11-01|5020||||区分7は日付に合わない→14" "$(cli journal check 0 | bars)"
