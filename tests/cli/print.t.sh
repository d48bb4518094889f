# print: each printed report written as a PDF (the number of pages on stdout), the choices of
# the print dialogs, and the refusals.
. "$(dirname "$0")/lib.sh"
is_pdf() {  # is_pdf FILE: the file starts like a PDF
  expect "$1 is a PDF" "%PDF" "$(head -c 4 "$1")"
}
voucher() {  # voucher DATE DEBIT CREDIT LINE... : one voucher, line n for n x 100 yen
  local date="$1" debit="$2" credit="$3"; shift 3
  { printf '%s\r\n' "$header"
    for n in "$@"; do printf ',%s,"%s","%s","%s","","",%s,%s,"摘要%s","",3,,,,,,,,,\r\n' \
      "$n" "$date" "$debit" "$credit" $((n * 100)) $((n * 100)) "$n"; done; } > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
cli chart load 0 0

voucher 2025/04/01 6100 1110 1 2 5          # rows 3 and 4 blank
voucher 2025/04/01 1110 4010 1              # a receipt (入金)
voucher 2025/04/03 6100 1110 1 2 3 4 5 6 7 8 9   # two 7-row sheets

expect "accounts" 3 "$(cli print accounts 0 --pdf "$DIR/accounts.pdf")"
is_pdf "$DIR/accounts.pdf"

# Vouchers by date in each form: a sheet a page, two sheets a page, 20 rows, A5, B5.
expect "form 0" 4 "$(cli print vouchers 0 --pdf "$DIR/v0.pdf" --form 0 --order 0 --from 2025-04-01 --to 2025-04-30)"
expect "form 1" 2 "$(cli print vouchers 0 --pdf "$DIR/v1.pdf" --form 1 --kinds 1)"
expect "form 2" 3 "$(cli print vouchers 0 --pdf "$DIR/v2.pdf" --form 2 --receipt 0)"
expect "form 3" 4 "$(cli print vouchers 0 --pdf "$DIR/v3.pdf" --form 3)"
expect "form 4" 4 "$(cli print vouchers 0 --pdf "$DIR/v4.pdf" --form 4)"
for f in v0 v1 v2 v3 v4; do is_pdf "$DIR/$f.pdf"; done
# The period is stored in Head like the dialog stores it; later prints use it.
expect "period stored" "自期日=2025-04-01
至期日=2025-04-30" "$(cli unit show 0 | grep -E '^(自|至)期日=')"
expect "period kept" 2 "$(cli print vouchers 0 --pdf "$DIR/v.pdf" --form 0 --from 2025-04-02)"

# By number: from 2 to 3; the stored choices (form 0) apply.
expect "by number" 3 "$(cli print vouchers 0 --pdf "$DIR/n.pdf" --order 1 --from-number 2 --to-number 3)"
is_pdf "$DIR/n.pdf"

# The journal book: a page a day, or all days in one run.
expect "journal daily" 2 "$(cli print journal-book 0 --pdf "$DIR/j.pdf" --from 2025-04-01 --to 2025-04-30 --page-break 0)"
is_pdf "$DIR/j.pdf"
expect "journal continuous" 1 "$(cli print journal-book 0 --pdf "$DIR/j1.pdf" --page-break 1)"
expect "facility without blanks" "施設名=令和7年度" "$(cli unit show 0 | grep -E '^施設名=')"

set +e
msg="$(cli print subaccounts 0 --pdf "$DIR/s.pdf" 2>&1 >/dev/null)"; expect "no sub-accounts exit" 1 $?
expect "no sub-accounts" "印刷するデータがありません。" "$msg"
[ ! -e "$DIR/s.pdf" ] || { echo "a PDF was written for nothing"; exit 1; }
msg="$(cli print vouchers 0 --pdf "$DIR/x.pdf" --order 1 --from-number 1 --to-number '' 2>&1 >/dev/null)"
expect "empty to prints nothing exit" 1 $?
expect "empty to prints nothing" "印刷するデータがありません。" "$msg"
msg="$(cli print journal-book 0 --pdf "$DIR/x.pdf" --from 2025-02-31 --to 2025-04-30 2>&1 >/dev/null)"
expect "no such day exit" 1 $?
expect "no such day" "日付が間違っていますので、やり直してください。" "$msg"
cli print vouchers 0 --pdf "$DIR/x.pdf" --form 5 2>/dev/null; expect "bad form" 2 $?
cli print vouchers 0 --form 0 2>/dev/null; expect "no pdf" 2 $?
cli print ledger 0 --pdf "$DIR/x.pdf" 2>/dev/null; expect "unknown report" 2 $?
msg="$(cli print accounts 0 --pdf "$DIR/none/x.pdf" 2>&1 >/dev/null)"; expect "unwritable exit" 1 $?
set -e
expect "refusals store nothing" "自期日=2025-04-01
至期日=2025-04-30" "$(cli unit show 0 | grep -E '^(自|至)期日=')"

# With a sub-account the list prints.
if command -v sqlite3 >/dev/null; then
  sqlite3 "$DIR/data/2025/mdrE5Data.db" "INSERT INTO hojokamoku (kamoku_CD, hojo_CD, 補助科目名) VALUES ('1120', '001', 'A銀行')"
  expect "subaccounts" 1 "$(cli print subaccounts 0 --pdf "$DIR/s.pdf")"
  is_pdf "$DIR/s.pdf"
fi
echo ok
