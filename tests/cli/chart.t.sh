# chart load/list/export/import: the template choice, the account list and the account
# editor's CSV file, with their refusals.
. "$(dirname "$0")/lib.sh"

$CLI --program-dir "$DIR" init
$CLI --program-dir "$DIR" unit add 0 "個人" "data/kojin"
$CLI --program-dir "$DIR" unit add 1 "農業" "data/nougyou"
$CLI --program-dir "$DIR" unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0
expect "empty chart" "" "$($CLI --program-dir "$DIR" chart list 0)"

$CLI --program-dir "$DIR" chart load 0 0
$CLI --program-dir "$DIR" chart load 1 4
expect "individual rows" "104" "$($CLI --program-dir "$DIR" chart list 0 | wc -l | tr -d ' ')"
expect "farming rows" "91" "$($CLI --program-dir "$DIR" chart list 1 | wc -l | tr -d ' ')"
# code, name, FlgA..FlgF; empty flags stay empty
expect "heading" "1000	資　　　　産	3	1	0			" "$($CLI --program-dir "$DIR" chart list 0 | sed -n 1p)"
expect "tax row" "1410	　　仮払消費税	0	1	0		40	" "$($CLI --program-dir "$DIR" chart list 0 | grep '^1410')"
expect "code order" "$($CLI --program-dir "$DIR" chart list 0 | cut -f1 | LC_ALL=C sort)" \
       "$($CLI --program-dir "$DIR" chart list 0 | cut -f1)"

set +e
msg="$($CLI --program-dir "$DIR" chart load 0 2 2>&1 >/dev/null)"; expect "load into a chart with rows" 1 $?
expect "not-empty message" "勘定科目は登録済みです。ひな型は勘定科目のない会計にだけ読み込めます。" "$msg"
expect "chart unchanged" "104" "$($CLI --program-dir "$DIR" chart list 0 | wc -l | tr -d ' ')"
$CLI --program-dir "$DIR" chart load 0 6 2>/dev/null; expect "template out of range" 2 $?
$CLI --program-dir "$DIR" chart list 2>/dev/null; expect "missing code" 2 $?
$CLI --program-dir "$DIR" chart frob 0 2>/dev/null; expect "unknown verb" 2 $?
set -e

# export: Shift-JIS, CR LF, the editor's header with 補助科目 (FlgD) before 小科目 (FlgE)
$CLI --program-dir "$DIR" chart export 0 "$DIR/kamoku.CSV"
expect "header" '"科目コード","科目名","FlgA","FlgB","FlgC","補助科目","小科目","消費税"' \
       "$(iconv -f CP932 -t UTF-8 "$DIR/kamoku.CSV" | sed -n 1p | tr -d '\r')"
expect "row" '"1120","　　　普通預金１",0,1,0,,1,' \
       "$(iconv -f CP932 -t UTF-8 "$DIR/kamoku.CSV" | grep '^"1120"' | tr -d '\r')"
expect "CR LF" "105" "$(grep -c $'\r$' "$DIR/kamoku.CSV")"

set +e
before="$(md5sum < "$DIR/kamoku.CSV")"
msg="$($CLI --program-dir "$DIR" chart export 1 "$DIR/kamoku.CSV" 2>&1 >/dev/null)"; expect "existing file" 1 $?
[ -n "$msg" ] || { echo "no message for an existing file"; exit 1; }
expect "file untouched" "$before" "$(md5sum < "$DIR/kamoku.CSV")"
msg="$($CLI --program-dir "$DIR" chart import 0 "$DIR/nothing.csv" 2>&1 >/dev/null)"; expect "missing file" 1 $?
[ -n "$msg" ] || { echo "no message for a missing file"; exit 1; }
set -e

# The farming unit's chart replaces the individual one through the file, flags and all;
# a line without a code is dropped.
$CLI --program-dir "$DIR" chart export 1 "$DIR/kamoku.CSV" --yes
printf '"",\x83R\x81[\x83h\x82\xc8\x82\xb5,0,1,0,,,\r\n' >> "$DIR/kamoku.CSV"
individual="$($CLI --program-dir "$DIR" chart list 0)"
set +e
msg="$($CLI --program-dir "$DIR" chart import 0 "$DIR/kamoku.CSV" 2>&1)"; expect "import without --yes" 1 $?
expect "import question" "勘定科目をファイルの内容ですべて置き換えます。
実行するには --yes を付けてください。" "$msg"
# A flag the editor refuses, or a file without lines, replaces nothing.
{ head -1 "$DIR/kamoku.CSV"; printf '"1110",x,0,1,5,,,\r\n"1120",y,7,1,0,,,\r\n'; } > "$DIR/badflag.CSV"
msg="$($CLI --program-dir "$DIR" chart import 0 "$DIR/badflag.CSV" --yes 2>&1)"; expect "bad flags" 1 $?
expect "bad flag lines" "2 行目: 5 は範囲外の値です。0 から 1 の範囲で入力してください。
3 行目: 7 は範囲外の値です。0 から 5 の範囲で入力してください。" "$msg"
head -1 "$DIR/kamoku.CSV" > "$DIR/header.CSV"
$CLI --program-dir "$DIR" chart import 0 "$DIR/header.CSV" --yes >/dev/null 2>&1; expect "header only" 1 $?
set -e
expect "chart kept" "$individual" "$($CLI --program-dir "$DIR" chart list 0)"
$CLI --program-dir "$DIR" chart import 0 "$DIR/kamoku.CSV" --yes
expect "imported chart" "$($CLI --program-dir "$DIR" chart list 1)" "$($CLI --program-dir "$DIR" chart list 0)"

# LF-only line ends round-trip.
$CLI --program-dir "$DIR" chart export 0 "$DIR/lf.CSV"
tr -d '\r' < "$DIR/lf.CSV" > "$DIR/lf-only.CSV"
$CLI --program-dir "$DIR" chart import 0 "$DIR/lf-only.CSV" --yes
expect "LF-only round trip" "$($CLI --program-dir "$DIR" chart list 1)" "$($CLI --program-dir "$DIR" chart list 0)"
echo ok
