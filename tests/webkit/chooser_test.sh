#!/usr/bin/env bash
# Adding programs without dragging, end to end on the WebKitGTK host: the page's chooser call
# opens GTK's native chooser, which asks the desktop's portal (a stand-in on a private session
# bus, answering with two files); each chosen file is imported as a drop is and added to the
# selected category with its icon. A right-click on an empty grid offers what can be added.
# Usage: chooser_test.sh WORKDIR STAGEDIR PORTAL_STUB   (run inside an X session with a WM)
set -u
work=$1 stage=$2 stub=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
cp /bin/true "$work/tools/chosen tool"
echo notes > "$work/tools/说明 淺.txt"
out="$work/stdout"

script=$(page_script "$work" "$(dirname "$0")/chooser_test.js")

session() {  # on a session bus of its own, where the stand-in portal answers
  "$stub" "$work/asked" "$work/tools/chosen tool" "$work/tools/说明 淺.txt" & portal=$!
  waitbus org.freedesktop.portal.Desktop
  GTK_USE_PORTAL=1 XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$script" \
    "$work/prog/Vantrell" > "$out" 2>&1 &
  program=$!
  waitfor "$out" 'REPORT await right-click'
  read -r x y < <(report "$out" 'await right-click')
  wid=$(xdotool search --onlyvisible --name '^Vantrell$' | head -n 1)
  xdotool mousemove --window "$wid" "${x:-400}" "${y:-200}" click 3
  waitfor "$out" 'REPORT done' 10
  stop "$program" "$portal"
}
dbus-run-session -- bash -c "$(declare -p work out stub script checks_dir); . \"\$checks_dir/checks.sh\"; $(declare -f session); session"

check "the chooser was asked, by the portal" "添加程序" "$(cat "$work/asked" 2>/dev/null)"
check "both chosen files became items of the selected category" "chosen tool,说明 淺.txt" "$(report "$out" added)"
check "stored with their folder and file" "chosen tool|$work/tools/|chosen tool|本地游戏
说明 淺.txt|$work/tools/|说明 淺.txt|本地游戏" \
  "$(sqlite3 "$work/prog/Bin/Data.db" 'select name, route, exec, className from itemList order by name')"
check "each with its icon" "2" "$(find "$work/prog/App/icons" -name 'icon-[1-9]*.png' | wc -l)"
check "a right-click on an empty grid offers what can be added" "添加程序…,添加网页…,导入已安装的程序…,新建分类…" "$(report "$out" menu)"
exit $fail
