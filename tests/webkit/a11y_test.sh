#!/usr/bin/env bash
# The page as a screen reader meets it, read over AT-SPI from WebKitGTK's accessibility tree
# (a session bus of its own with its accessibility bus): every button has a name, the lists
# keep their roles with their options and the selected one, and a search typed with real key
# presses changes the polite live region's text to the number found; arrow down selects the
# first hit, which the grid's list exposes as selected.
# Usage: a11y_test.sh WORKDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
sqlite3 "$work/prog/Bin/Data.db" "
insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
  ('Tool A', '', '/usr/bin/', 'true', '本地游戏', '0', '1', '假'),
  ('Tool B', '', '/usr/bin/', 'true', '本地游戏', '0', '2', '假'),
  ('微信', '', '/usr/bin/', 'true', '本地游戏', '0', '3', '假');"

# The accessibility bus comes with the session bus; the program finds it there.
dbus-daemon --session --fork --print-address=1 --print-pid=1 > "$work/bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$work/bus")
trap 'kill "$(sed -n 2p "$work/bus")" 2>/dev/null' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
sleep 0.5
tree() { /usr/bin/python3 "$(dirname "$0")/a11y_tree.py" 2>/dev/null | sed -n 's/^FACT //p'; }

start_program "$work" "$(dirname "$0")/a11y_test.js" NO_AT_BRIDGE=0
waitfor "$out" 'REPORT ready'
sleep 0.5
before=$(tree)
activate_window > /dev/null
xdotool type --delay 60 tool
xdotool key Down
waitfor "$out" 'REPORT announced'
sleep 0.3
after=$(tree)
stop "$program"
kill "$launcher" 2>/dev/null

check "every button has a name" "unnamed-buttons 0" "$(echo "$before" | grep unnamed)"
check "the categories: a list with the selected one" "listbox 分类: 4 options, first 本地游戏 3, selected 本地游戏 3" \
  "$(echo "$before" | grep 'listbox 分类')"
check "the items: a list of options" "listbox 项目: 3 options, first Tool A, selected -" "$(echo "$before" | grep 'listbox 项目')"
check "nothing announced before a search" "status -" "$(echo "$before" | grep '^status')"
check "the page announced the search" "announced 找到 2 个项目" "$(report "$out" announced | sed 's/^/announced /')"
check "the live region says so" "status 找到 2 个项目" "$(echo "$after" | grep '^status')"
check "the hit selected by arrow down is exposed as selected" "listbox 项目: 2 options, first Tool A 本地游戏, selected Tool A 本地游戏" \
  "$(echo "$after" | grep 'listbox 项目')"
exit $fail
