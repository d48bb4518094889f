# init, unit add/list/setup/show, and the exit codes of refusals and usage errors.
. "$(dirname "$0")/lib.sh"

$CLI --program-dir "$DIR" init
$CLI --program-dir "$DIR" init   # completing again changes nothing
expect "master database is its owner's" 600 "$(stat -c %a "$DIR/HM.db")"
expect "unit list on empty registry" "" "$($CLI --program-dir "$DIR" unit list)"

$CLI --program-dir "$DIR" unit add 3 "令和7年度" "data/2025"
[ -d "$DIR/data/2025" ] || { echo "folder not created"; exit 1; }
expect "registry" "3	令和7年度	data/2025/" "$($CLI --program-dir "$DIR" unit list | sed -n 4p)"
expect "ten rows" "10" "$($CLI --program-dir "$DIR" unit list | wc -l | tr -d ' ')"

$CLI --program-dir "$DIR" unit setup 3 --fiscal-start 2025-04-01 --calendar 1 --tax-mode 2 --tax-basis 1 --rounding 2
show="$($CLI --program-dir "$DIR" unit show 3)"
for line in "会計期首=2025-04-01" "PM2=1" "PM5=2" "PM3=0" "PM4=2" "施設名=令和7年度" "PassWord=mdrE5"; do
  echo "$show" | grep -qx "$line" || { echo "missing $line"; echo "$show"; exit 1; }
done

# A new unit set up with no options gets the defaults of a new unit.
$CLI --program-dir "$DIR" unit add 4 "新会計" "data/new"
$CLI --program-dir "$DIR" unit setup 4
show="$($CLI --program-dir "$DIR" unit show 4)"
year="$(date +%Y)"
for line in "会計期首=$year-01-01" "PM2=0" "PM5=1" "PM3=0" "PM4=1"; do
  echo "$show" | grep -qx "$line" || { echo "missing $line"; echo "$show"; exit 1; }
done

set +e
$CLI --program-dir "$DIR" unit setup 3 --tax-mode 7 2>/dev/null; expect "bad option" 2 $?
$CLI --program-dir "$DIR" unit add 12 x y 2>/dev/null; expect "bad code" 2 $?
$CLI --program-dir "$DIR" frobnicate 2>/dev/null; expect "unknown command" 2 $?
msg="$($CLI --program-dir "$DIR" unit show 5 2>&1 >/dev/null)"; expect "no path" 1 $?
[ -n "$msg" ] || { echo "no message for a unit without a folder"; exit 1; }
touch "$DIR/blocker"
msg="$($CLI --program-dir "$DIR" unit add 6 "壊れた" "blocker/x" 2>&1)"; expect "folder cannot be made" 1 $?
expect "folder message" "フォルダを作成できません: blocker/x" "$msg"
expect "not registered" "6		" "$($CLI --program-dir "$DIR" unit list | sed -n 7p)"
$CLI --program-dir "$DIR" unit add 6 "壊れた" "data/six"
rmdir "$DIR/data/six" && touch "$DIR/data/six"   # the folder became a file
msg="$($CLI --program-dir "$DIR" unit setup 6 2>&1 >/dev/null)"; expect "impossible path" 1 $?
expect "path message" "パス名が不正です

「会計の登録メニュー」に入ってパス名を確認ください。" "$msg"
msg="$($CLI --program-dir "$DIR/nowhere" unit list 2>&1)"; expect "no HM.db" 1 $?
expect "environment message" "実行できる環境ではありませんので、終了します。" "$msg"
set -e
echo ok
