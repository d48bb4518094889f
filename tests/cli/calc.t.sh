# calc: the aggregation period stored in Head and the balances computed for it, the three
# adjustment modes, the tax-exclusive basis, and the refusals of the period dialog's checks.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION DEBIT-TAX CREDIT-TAX FLGU: one voucher of one line
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",%s,%s,,%s,,,,,,' \
    "$1" "$2" "$3" "$4" "$4" "$5" "$6" "$7" "$8")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
# The amounts of some accounts from a calc listing: code 期首繰越 前残高 借方 貸方 残高 残高合計 差異.
rows() { awk -F'\t' -v codes=" $* " 'index(codes, " " $1 " ") { $2 = ""; sub("  ", " "); print }' OFS=' '; }

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0 --tax-basis 1 --rounding 1
cli chart load 0 0

voucher 2025/03/01 1110 4010 5000 "売上／A社" "" 3 ""
voucher 2025/04/10 6100 1110 1100 "文具" 3 "" ""
voucher 2025/04/20 1110 4010 2200 "売上／B社" "" 3 ""
voucher 2025/06/30 6190 1380 30000 "減価償却" "" "" 1
voucher 2025/07/01 6100 1110 999 "" "" "" ""

# Including adjustment vouchers; the included tax goes to 仮払消費税 1410 and 仮受消費税 2240.
expect "include" "1110 0 5000 2200 1100 1100 6100 1100
1380 0 0 0 30000 -30000 -30000 -30000
1410 0 0 100 0 100 100 100
2240 0 454 0 200 200 654 200
4010 0 4546 0 2000 2000 6546 6546
6100 0 0 1000 0 1000 1000 1000
6190 0 0 30000 0 30000 30000 30000
6810 0 4546 -29000 0 -29000 -24454 -24454" \
  "$(cli calc 0 --from 2025-04-01 --to 2025-06-30 | rows 1110 1380 1410 2240 4010 6100 6190 6810)"
expect "period stored" "自期日=2025-04-01
至期日=2025-06-30" "$(cli unit show 0 | grep -E '^(自|至)期日=')"

# Without adjustment vouchers, and with them only: ordinary lines then count before the period.
expect "exclude" "6100 0 0 1000 0 1000 1000 1000
6190 0 0 0 0 0 0 0" "$(cli calc 0 --from 2025-04-01 --to 2025-06-30 --adjustment 1 | rows 6100 6190)"
expect "only" "6100 0 1000 0 0 0 1000 1000
6190 0 0 30000 0 30000 30000 30000" "$(cli calc 0 --from 2025/4/1 --to 2025/6/30 --adjustment 2 | rows 6100 6190)"

# Blank rows list no amounts; the side totals of each statement agree.
expect "blank row" "1500" "$(cli calc 0 --from 2025-04-01 --to 2025-06-30 | rows 1500 | tr -d ' ')"
totals="$(cli calc 0 --from 2025-01-01 --to 2025-12-31 | rows 9910 9920 9930 9940 | cut -d' ' -f7)"
expect "side totals" "-24799
-24799
6546
6546" "$totals"

set +e
msg="$(cli calc 0 --from 2025-04-01 --to 2023-02-29 2>&1 >/dev/null)"; expect "no such day exit" 1 $?
expect "no such day" "日付が間違っていますので、やり直してください。" "$msg"
msg="$(cli calc 0 --from 1989-12-31 --to 2025-06-30 2>&1 >/dev/null)"; expect "year out of range exit" 1 $?
expect "year out of range" "日付が間違っていますので、やり直してください。" "$msg"
cli calc 0 --from yesterday --to 2025-06-30 2>/dev/null; expect "not a date" 2 $?
cli calc 0 --from 2025-04-01x --to 2025-06-30 2>/dev/null; expect "text after the date" 2 $?
cli calc 0 --from 2025-004-01 --to 2025-06-30 2>/dev/null; expect "three-digit month" 2 $?
cli calc 0 --from 2025-04-01 2>/dev/null; expect "no last day" 2 $?
cli calc 0 --from 2025-04-01 --to 2025-06-30 --adjustment 3 2>/dev/null; expect "bad mode" 2 $?
cli calc 5 --from 2025-04-01 --to 2025-06-30 2>/dev/null; expect "unknown unit" 1 $?
set -e
expect "refusals store nothing" "自期日=2025-01-01
至期日=2025-12-31" "$(cli unit show 0 | grep -E '^(自|至)期日=')"
echo ok
