# convert: a previous-release folder written by an independent writer of the table-file layout
# (tests/fixtures/old_tables.py) loads into the unit's tables row for row, deleted rows left out;
# a damaged table file is listed with its reason, ends the run with exit 1 and keeps its table.
. "$(dirname "$0")/lib.sh"
fixtures="$(cd "$(dirname "$0")/../fixtures" && pwd)"

cli init
cli unit add 0 "令和6年度" "data/2024"
cli unit setup 0 --fiscal-start 2024-01-01 --tax-mode 0
cli chart load 0 0
template_voucher="$DIR/t.csv"
voucher t.csv ',1,"2024/01/05","5020","1110","","",10,10,"雛型","",,,,,,,,,,'
cli voucher write 0 "$template_voucher" >/dev/null
cli template store 0 1 1 --name "毎月の仕入" >/dev/null
expect "template before" "1|毎月の仕入|1" "$(cli template list 0 | bars)"

python3 "$fixtures/old_tables.py" write "$DIR/old/2024"
status=0
out="$(cli convert 0 "$DIR/old/2024" --yes 2>&1)" || status=$?
echo "$out"
expect "exit" 1 "$status"
expect "loaded" "denpyou1.dat：3 件|hojokamoku.dat：1 件|kamoku.dat：3 件|TEKIYOU.dat：3 件" \
  "$(grep '件$' <<<"$out" | tr '\n' '|' | sed 's/|$//')"
expect "damaged listed" "DMem.dat：変換できませんでした（行の途中で切れています）" "$(grep -m1 '^DMem.dat' <<<"$out")"
python3 "$fixtures/old_tables.py" check "$DIR/data/2024/mdrE5Data.db"
expect "template kept" "1|毎月の仕入|1" "$(cli template list 0 | bars)"
