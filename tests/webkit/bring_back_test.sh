#!/usr/bin/env bash
# Starting a program that runs already brings its window back, with the shipped program and
# page and a real program with a window (window_program): started once, started again → one
# process, its window the active one; minimised, started again → restored and active; Shift+Enter
# → a second process; with the setting off, a plain start → a third. Every start is counted.
# The item's menu names the keys; Ctrl+C copies its command line, Ctrl+Enter shows its folder,
# and Ctrl+Shift+Enter (as administrator: Windows only) starts nothing here.
# Usage: bring_back_test.sh WORKDIR STAGEDIR WINDOW_PROGRAM   (run inside an X session with a WM)
set -u
work=$1 stage=$2 window_program=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
cp "$window_program" "$work/tools/window_program"
pids="$work/pids.log"
: > "$pids"
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
sqlite3 "$work/prog/Bin/Data.db" "insert into itemList (name, param, route, exec, className, execNum, icon, webpage)
  values ('Window', '$pids', '$work/tools/', 'window_program', '本地游戏', '0', '1', '假');"

started() { wc -l < "$pids" | tr -d ' '; }
waitstarted() {  # n: waits until n processes have started (5 s at most)
  for _ in $(seq 50); do [ "$(started)" -ge "$1" ] && break; sleep 0.1; done
}
theirs() { xdotool search --onlyvisible --name '^Vantrell window program$' | head -n 1; }
active_is() {  # window: "yes" once it is the active one (3 s at most)
  for _ in $(seq 30); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && break; sleep 0.1; done
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && echo yes || echo no
}
start_item() {  # keys: Vantrell in front, the item found by typing (over what the box held), then KEYS
  activate_window > /dev/null
  sleep 0.3
  xdotool key ctrl+f
  xdotool type --delay 60 window
  sleep 0.3
  xdotool key "$1"
}

start_program "$work" "$(dirname "$0")/bring_back_test.js"
waitfor "$out" 'REPORT ready' || echo "the page never loaded"
check "the item's menu shows the keys" \
  "打开Enter|启动新的一个Shift+Enter|打开所在位置Ctrl+Enter|复制路径Ctrl+C|编辑…F2" "$(report "$out" menu)"
start_item ctrl+c
waitfor "$out" 'REPORT copied' 5
check "Ctrl+C copies its command line" "$work/tools/window_program $pids" "$(report "$out" copied)"
start_item ctrl+Return
waitfor "$out" 'REPORT folder' 5
check "Ctrl+Enter shows its folder" "Window" "$(report "$out" folder)"
start_item ctrl+shift+Return
sleep 0.5
check "Ctrl+Shift+Enter starts nothing here" "0" "$(started)"
start_item Return
waitstarted 1
for _ in $(seq 50); do [ -n "$(theirs)" ] && break; sleep 0.1; done
window=$(theirs)
check "the first start starts it" "1 yes" "$(started) $([ -n "$window" ] && echo yes)"

start_item Return
check "started again: its window is brought back, the active one" "yes" "$(active_is "$window")"
sleep 0.5
check "started again: still one process" "1" "$(started)"

xdotool windowminimize "$window"
sleep 0.5
start_item Return
check "minimised, started again: restored and active" "IsViewable yes" \
  "$(xwininfo -id "$window" | sed -n 's/.*Map State: //p') $(active_is "$window")"
check "minimised, started again: still one process" "1" "$(started)"

start_item shift+Return
waitstarted 2
check "Shift+Enter starts a second one" "2" "$(started)"

"$work/prog/vantrell-call" --dir "$work/prog" \
  '{"className":"Settings","fnName":"setSettings","param":"{\"bringBack\":\"0\"}"}' > /dev/null
start_item Return
waitstarted 3
check "with the setting off a start is a new one" "3" "$(started)"
sleep 0.5
check "each start counted, the windows brought back too" "5" \
  "$(sqlite3 "$work/prog/Bin/Data.db" "select execNum from itemList where name = 'Window'")"

stop "$program"
kill $(cat "$pids") 2>/dev/null
exit $fail
