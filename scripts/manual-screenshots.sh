#!/usr/bin/env bash
# Makes the screenshots of the manual (doc/manual/images/*.png) again: builds the program,
# prepares a demo program folder with mdrE5cli (one unit, the sole proprietor's chart and a
# few vouchers), starts mdrE5 on it under Xvfb and walks through its screens with xdotool.
# Usage: [MDR_BUILD=DIR] scripts/manual-screenshots.sh [DISPLAY_NUMBER]   (default 77)
# Needs: Xvfb, xdotool and ImageMagick's import (scripts/install-deps.sh --screenshots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
display=":${1:-77}"
bash "$root/scripts/install-deps.sh" --screenshots
# MDR_BUILD=DIR takes the programs from an existing build instead.
build="${MDR_BUILD:-$root/build/release}"
if [ -z "${MDR_BUILD:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMDR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target mdrE5 mdrE5cli
fi
images="$root/doc/manual/images"
mkdir -p "$images"

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The demo unit.
demo="$work/demo"
cli() { "$build/bin/mdrE5cli" --program-dir "$demo" "$@"; }
cli init
cli unit add 0 "令和7年度" "data/2025"
cli unit setup 0 --fiscal-start 2025-01-01 --tax-mode 0 --tax-basis 1 --rounding 1
cli chart load 0 0 >/dev/null
header='"SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku","Rkingaku","tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW","cnect","FlgX","FlgY","FlgZ"'
voucher() {  # voucher DATE DEBIT CREDIT AMOUNT DESCRIPTION
  printf '%s\r\n' "$header" "$(printf ',1,"%s","%s","%s","","",%s,%s,"%s","",,,,,,,,,,' "$1" "$2" "$3" "$4" "$4" "$5")" \
    > "$work/v.csv"
  cli voucher write 0 "$work/v.csv" >/dev/null
}
voucher 2025/01/05 1120 1110 200000 "売上金の預け入れ"
voucher 2025/01/10 5020 1110 55000 "商品仕入／ミドリ問屋"
voucher 2025/01/15 6100 1110 3300 "文房具"
voucher 2025/01/20 1110 4010 88000 "売上／青葉商店"
voucher 2025/02/03 6050 1120 5500 "電話代"
voucher 2025/02/12 1110 4010 132000 "売上／若草書房"
voucher 2025/02/25 6150 1120 60000 "事務所家賃"
voucher 2025/03/10 5020 1120 77000 "商品仕入／ミドリ問屋"
voucher 2025/03/18 1110 4010 99000 "売上／青葉商店"

Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
sleep 2
(cd "$demo" && exec "$build/bin/mdrE5" "$demo" >/dev/null 2>&1) &
app_pid=$!

window() {  # window TITLE: waits for a visible window with that title and prints its id
  for _ in $(seq 1 100); do
    local id
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)"
    if [ -n "$id" ]; then echo "$id"; return; fi
    sleep 0.2
  done
  echo "no window \"$1\"" >&2
  exit 1
}
shot() {  # shot TITLE NAME: captures the window into images/NAME.png
  local id
  id="$(window "$1")"
  sleep 0.8
  import -window "$id" "$images/$2.png"
  echo "$2.png"
}
click() {  # click X Y in the main window
  # Coming back to the main window shows its main menu and takes the first click: a click
  # on the title band first.
  xdotool mousemove --window "$main" 450 30 click 1
  sleep 0.7
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 1
}
press() {  # press TITLE X Y: a click at X Y in that window
  xdotool mousemove --window "$(window "$1")" "$2" "$3" click 1
  sleep 1
}
choose_unit() {  # the demo unit chosen again on the main menu (some screens clear the choice)
  click 185 76
  click 30 145
}
close() {  # close TITLE [X Y]: Esc in that window, or a click on its close button at X Y
  local id
  id="$(window "$1")"
  for _ in 1 2 3; do
    if [ $# -eq 3 ]; then
      xdotool mousemove --window "$id" "$2" "$3" click 1 2>/dev/null || true
    else
      xdotool windowfocus --sync "$id" key Escape 2>/dev/null || true
    fi
    sleep 2
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
  done
  echo "\"$1\" does not close" >&2
  exit 1
}

password="$(window "ユーザーパスワード入力")"
shot "ユーザーパスワード入力" password
xdotool windowfocus --sync "$password" type 8517
xdotool key Return
company="$(window "法人名登録")"
xdotool windowfocus --sync "$company"
sleep 1
xdotool type --delay 150 "ミドリ商店"
sleep 1.5
shot "法人名登録" company-name
xdotool key Return
main="$(window "青色申告ミドリ帳簿5")"
sleep 1

# The unit registry first: closing it clears the choice of unit.
click 155 480
shot "会計登録" unit-registry
close "会計登録"
# Main menu: the unit chosen.
click 30 145
shot "青色申告ミドリ帳簿5" main-menu
# The initial settings menu and its screens.
click 64 76
shot "青色申告ミドリ帳簿5" setup-menu
click 150 117
shot "初期設定１" unit-settings
close "初期設定１"
click 64 76
click 150 163
shot "勘定科目の設定" chart-editor
close "勘定科目の設定" 1048 25
choose_unit
click 64 76
click 150 322
shot "消費税設定" tax-settings
close "消費税設定"
# The main menu's screens.
choose_unit
click 450 117
entry="$(xdotool search --onlyvisible --pid "$app_pid" --name "^(伝票入力|令和7年度)\$" | tail -n 1)"
sleep 1
import -window "$entry" "$images/voucher-entry.png"
echo voucher-entry.png
xdotool windowfocus --sync "$entry" key Escape
sleep 1
click 450 209
shot "集計期間" period
press "集計期間" 147 199  # 実　行
shot "試算表" trial-balance
close "試算表"
choose_unit
click 450 255
press "集計期間" 147 199
shot "tukibetu" monthly-totals
close "tukibetu"
choose_unit
click 744 209
shot "データのバックアップ" backup
close "データのバックアップ"
# The auxiliary menu and the help page.
click 307 76
shot "青色申告ミドリ帳簿5" aux-menu
click 421 76
shot "青色申告ミドリ帳簿5" help-menu
