#!/usr/bin/env bash
# The page as a person uses it, with real key presses and clicks (xdotool) on the shipped page
# and WebKitGTK host: a 300-character category name leaves the search box and the window
# buttons inside the window; typing and Enter start the first hit once; Escape then Enter
# starts nothing; a missing program says so and is not counted; a web address of words is
# refused; after a click on a category the arrow keys move in its items; Delete then Enter
# deletes nothing (the dialog starts on "取消"); the hotkey field takes the keys pressed.
# Usage: keys_test.sh WORKDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
started="$work/started.log"
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
long=$(printf '很长的分类名称%.0s' $(seq 43))  # 301 characters
sqlite3 "$work/prog/Bin/Data.db" "
insert into menuList (id, className) values (9, '$long');
insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
  ('Alpha', 'alpha', '$work/tools/', 'count.sh', '本地游戏', '0', '1', '假'),
  ('Beta', 'beta', '$work/tools/', 'count.sh', '本地游戏', '0', '2', '假'),
  ('Gone', '', '$work/nowhere/', 'gone', '本地游戏', '0', '3', '假');"

start_program "$work" "$(dirname "$0")/keys_test.js"
waitfor "$out" 'REPORT await type-alp-enter'
wid=$(activate_window)
xdotool type --delay 80 alp
sleep 0.3
xdotool key Return
waitfor "$out" 'REPORT await escape-enter'
xdotool key Escape
sleep 0.3
xdotool key Return
waitfor "$out" 'REPORT await click'
read -r x y < <(report "$out" 'await click' | awk '{print $1, $2}')
xdotool mousemove --window "$wid" "$x" "$y" click 1
sleep 0.3
xdotool key Right
sleep 0.2
xdotool key Right
waitfor "$out" 'REPORT await delete-enter'
xdotool key Delete
sleep 0.3
xdotool key Return
waitfor "$out" 'REPORT await ctrl+alt+k'
xdotool key ctrl+alt+k
waitfor "$out" 'REPORT done'
# Nothing left to clear: Escape sends the window away (the hotkey brings it back).
xdotool key Escape
for _ in $(seq 30); do [ "$(xwininfo -id "$wid" 2>/dev/null | sed -n 's/.*Map State: //p')" = IsUnMapped ] && break; sleep 0.1; done
hidden=$(xwininfo -id "$wid" 2>/dev/null | sed -n 's/.*Map State: //p')
stop "$program"

check "a 300-character category: the title bar stays inside, the list keeps its width" \
  "search inside, close inside, sidebar 168" "$(report "$out" layout)"
check "the hide button names the way back" "隐藏到后台（按 Ctrl+Alt+Space 再次显示）" "$(report "$out" 'hide button')"
check "typing and Enter start the first hit" "1 query alp" "$(report "$out" started)"
check "started once" "alpha" "$(cat "$started" 2>/dev/null)"
check "Escape then Enter starts nothing" '1 query "" selected -1' "$(report "$out" 'after escape')"
check "a missing program says so and is not counted" "无法启动：找不到 $work/nowhere/gone, count 0" \
  "$(report "$out" 'missing program')"
check "a web address of words is refused, the dialog stays" "网址不能含有空格, dialog open" "$(report "$out" address)"
check "after a click on a category the arrow keys move in its items" "Beta focus grid" "$(report "$out" 'arrows after a click')"
check "Delete then Enter deletes nothing" "kept Beta" "$(report "$out" 'delete then enter')"
check "the hotkey field takes the keys pressed" "Ctrl+Alt+K" "$(report "$out" 'hotkey field')"
check "Escape with nothing to clear hides the window" "IsUnMapped" "$hidden"
exit $fail
