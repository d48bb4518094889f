# taxsheet: both worksheets over a range, the range stored as the unit's period, the grids
# listed under their tab captions; the print of each as a PDF file.
. "$(dirname "$0")/lib.sh"
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT LflgS RflgS [tekiyou1]
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",%s,%s,,0,,,,0,,' \
    "$1" "$2" "$3" "$4" "$4" "${7:-}" "$5" "$6")" > "$DIR/v.csv"
  cli voucher write 0 "$DIR/v.csv" >/dev/null
}
taxable() {  # taxable CODE FLGF...: sets the 消費税 column of accounts through the chart's CSV
  cli chart export 0 "$DIR/k.csv" --yes
  while [ $# -gt 0 ]; do
    LC_ALL=C sed -i "s/^\(\"$1\",.*\),\r\$/\1,$2\r/" "$DIR/k.csv"; shift 2
  done
  cli chart import 0 "$DIR/k.csv" --yes >/dev/null
}
section() { awk -v want="[$1]" '$0 == want {on = 1; next} on && $0 == "" {exit} on' | bars; }

cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0 --tax-basis 1 --rounding 1
cli chart load 0 0
taxable 4010 1 5020 1 6040 2

voucher 2025/03/31 5020 1110 99999 3 ""                 # before the range
voucher 2025/04/01 5020 1110 11000 3 ""                 # purchase at 10%
voucher 2025/04/02 1110 4010 1080 "" 2 "売上　 大阪"     # sale at 8%, rounding 1
voucher 2025/04/03 4010 1110 1080 6 ""                  # return, transitional 80%
voucher 2025/04/04 6040 1110 2200 3 ""                  # FlgF 2: not in the worksheet
voucher 2025/04/05 5020 1110 700 "" ""                  # no category: non-taxable

out="$(cli taxsheet 0 --method general --from 2025-04-01 --to 2025-04-30)"
expect "general summary" "code|科目名|非課税金額|課税対象額|支払8%|受取8%|課税対象額|支払10%|受取10%|課税対象額|支払8%（経過80%）|受取8%（経過80%）|課税対象額|支払10%（経過80%）|受取10%（経過80%）|課税対象額|支払8%（経過50%）|受取8%（経過50%）|課税対象額|支払10%（経過50%）|受取10%（経過50%）|課税対象額|支払8%（経過70%）|受取8%（経過70%）|課税対象額|支払10%（経過70%）|受取10%（経過70%）|課税対象額|支払8%（経過30%）|受取8%（経過30%）|課税対象額|支払10%（経過30%）|受取10%（経過30%）
5020|仕入|700||||10000|1000|||||||||||||||||||||||||
4010|売上||1000||80||||-1016||-64|||||||||||||||||||||" "$(echo "$out" | section 消費税計算)"
expect "general list" "伝票NO|枝番|日付け|科目コード|科目名|摘要名|税区分|支払消費税|税区分|受取消費税|code|記載事項
2|1|2025-04-01|5020|仕入||3|1000|||0|
3|1|2025-04-02|4010|売上|売上大阪|||2|80|0|
4|1|2025-04-03|4010|売上||6|||-64|0|
6|1|2025-04-05|5020|仕入|||0|||0|" "$(echo "$out" | section 消費税仕訳一覧表)"
expect "range stored" "自期日=2025-04-01
至期日=2025-04-30" "$(cli unit show 0 | grep -E '^(自期日|至期日)=')"

# With no --from/--to the stored range is used again.
expect "stored range reused" "$(echo "$out" | section 消費税仕訳一覧表)" \
  "$(cli taxsheet 0 --method general | section 消費税仕訳一覧表)"

# The simplified worksheet reads FlgF as the class of a sales account.
taxable 4010 10
voucher 2025/05/01 1110 4010 11000 "" 10 "卸売"
voucher 2025/05/02 1110 4010 1080 "" 6
out="$(cli taxsheet 0 --method simplified --from 2025-05-01 --to 2025-05-31)"
expect "simplified list" "伝票番号|枝番|科目コード|科目名|摘要名|税込金額|税抜金額|消費税額|日付|消費税区分
7|1|4010|売上|卸売|11000|10000|400|2025-05-01|率60(10%)
8|1|4010|売上||1080|1000|48|2025-05-02|率40(8%)" "$(echo "$out" | section 取引明細)"
expect "simplified classes" "12080|11000|448" \
  "$(echo "$out" | section 集計一覧表 | awk -F'|' 'NR == 2 {print $4 "|" $5 "|" $6}')"

expect "bad date" "日付が間違っています。|1" \
  "$(cli taxsheet 0 --method general --from 2025-02-30 --to 2025-03-01 2>&1 >/dev/null)|$?"
expect "usage" "2" "$(cli taxsheet 0 --method both >/dev/null 2>&1; echo $?)"

expect "print general" "4" "$(cli print taxsheet 0 --method general --from 2025-04-01 --to 2025-04-30 --pdf "$DIR/g.pdf")"
test -s "$DIR/g.pdf"
expect "print simplified" "5" "$(cli print taxsheet 0 --method simplified --pdf "$DIR/s.pdf")"
test -s "$DIR/s.pdf"

# The comparison of the tax payable over a known year of an individual: output 100,000 and
# input 30,000 + 7,000 (70% of 10,000 at category 14).
cli unit add 1 "令和9年度" "data/2027"
cli unit setup 1 --fiscal-start 2027-01-01 --tax-mode 0 --tax-basis 1 --rounding 1
cli chart load 1 0
taxable1() {
  cli chart export 1 "$DIR/k1.csv" --yes
  LC_ALL=C sed -i "s/^\(\"4010\",.*\),\r\$/\1,1\r/; s/^\(\"5020\",.*\),\r\$/\1,1\r/" "$DIR/k1.csv"
  cli chart import 1 "$DIR/k1.csv" --yes >/dev/null
}
taxable1
voucher1() {  # voucher1 DATE DEBIT CREDIT AMOUNT LflgS RflgS
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"","",%s,%s,,0,,,,0,,' \
    "$1" "$2" "$3" "$4" "$4" "$5" "$6")" > "$DIR/v1.csv"
  cli voucher write 1 "$DIR/v1.csv" >/dev/null
}
voucher1 2027/03/01 1110 4010 1100000 "" 3
voucher1 2027/04/01 5020 1110 330000 3 ""
voucher1 2027/05/01 5020 1110 110000 14 ""
expect "comparison" "[納付税額の比較]
period|2027-01-01|2027-12-31
output tax|100000
input tax|37000
本則課税|63000|
簡易課税（第5種事業 みなし仕入率50%）|50000|
3割特例|30000|◎
基準期間の課税売上高や届出の有無など、各方法の適用要件はご自身でご確認ください。" \
  "$(cli taxsheet 1 --method general --from 2027-01-01 --to 2027-12-31 --compare | bars)"
expect "comparison, class 1" "簡易課税（第1種事業 みなし仕入率90%）|10000|◎" \
  "$(cli taxsheet 1 --method general --compare --business-class 1 | bars | grep 簡易)"
expect "class kept" "簡易課税（第1種事業 みなし仕入率90%）|10000|◎" \
  "$(cli taxsheet 1 --method general --compare | bars | grep 簡易)"
expect "compare needs general" "2" "$(cli taxsheet 1 --method simplified --compare >/dev/null 2>&1; echo $?)"
expect "print with the comparison" "5" \
  "$(cli print taxsheet 1 --method general --compare --pdf "$DIR/c.pdf")"
