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

session() {
  "$stub" "$work/asked" "$work/tools/chosen tool" "$work/tools/说明 淺.txt" & portal=$!
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.portal.Desktop 2>/dev/null | grep -q true && break
    sleep 0.1
  done
  GTK_USE_PORTAL=1 XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$here/chooser_test.js" \
    "$work/prog/Vantrell" > "$out" 2>&1 &
  program=$!
  for _ in $(seq 150); do grep -q 'REPORT await right-click' "$out" 2>/dev/null && break; sleep 0.2; done
  read -r x y < <(sed -n 's/.*REPORT await right-click //p' "$out" | head -n 1)
  wid=$(xdotool search --onlyvisible --name '^Vantrell$' | head -n 1)
  xdotool mousemove --window "$wid" "${x:-400}" "${y:-200}" click 3
  for _ in $(seq 50); do grep -q 'REPORT done' "$out" 2>/dev/null && break; sleep 0.2; done
  kill "$program" "$portal" 2>/dev/null
  wait "$program" 2>/dev/null
}
here=$(cd "$(dirname "$0")" && pwd)
dbus-run-session -- bash -c "$(declare -f session); $(declare -p work out stub here); session"

report() { sed -n "s/.*REPORT $1 //p" "$out" | head -n 1; }
check "the chooser was asked, by the portal" "添加程序" "$(cat "$work/asked" 2>/dev/null)"
check "both chosen files became items of the selected category" "chosen tool,说明 淺.txt" "$(report added)"
check "stored with their folder and file" "chosen tool|$work/tools/|chosen tool|本地游戏
说明 淺.txt|$work/tools/|说明 淺.txt|本地游戏" \
  "$(sqlite3 "$work/prog/Bin/Data.db" 'select name, route, exec, className from itemList order by name')"
check "each with its icon" "2" "$(find "$work/prog/App/icons" -name 'icon-[1-9]*.png' | wc -l)"
check "a right-click on an empty grid offers what can be added" "添加程序…,添加网页…,新建分类…" "$(report menu)"
exit $fail
