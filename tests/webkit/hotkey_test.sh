#!/usr/bin/env bash
# The system-wide hotkey end to end, with the shipped program and page on the WebKitGTK host:
# Ctrl+Alt+Space sent with xdotool hides the window in front, shows it again as the active
# window with the search box focused, brings it back from being minimised, and works with
# NumLock and CapsLock on. Changed to Ctrl+Alt+K in the page's dialog, the new keys work, the old
# ones are let go and the file keeps the change. Held by another client at the start, the
# user is told once and a second try is refused.
# Usage: hotkey_test.sh WORKDIR STAGEDIR KEY_HOLDER   (run inside an X session with a WM)
set -u
work=$1 stage=$2 holder=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
script=$(page_script "$work" "$(dirname "$0")/hotkey_test.js")

start() {  # stdout file
  XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$script" "$work/prog/Vantrell" > "$1" 2>&1 &
  program=$!
}
mapstate() { xwininfo -id "$wid" 2>/dev/null | sed -n 's/.*Map State: //p'; }
waitmap() {  # state: waits for it (3 s at most), prints the state then
  for _ in $(seq 30); do [ "$(mapstate)" = "$1" ] && break; sleep 0.1; done
  mapstate
}
active() {  # "yes" once the program's window is the active one (3 s at most)
  for _ in $(seq 30); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && break; sleep 0.1; done
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && echo yes || echo no
}

out="$work/run.out"
start "$out"
waitfor "$out" "REPORT ready" || echo "the page never loaded"
wid=$(xdotool search --onlyvisible --name '^Vantrell$' | head -n 1)
check "registered at start, nothing to tell" "on Ctrl+Alt+Space notice:" "$(report "$out" state)"
check "no notice shown" "" "$(report "$out" toast)"
xdotool windowactivate "$wid" 2>/dev/null
check "in front after the start" "yes" "$(active)"

xdotool key ctrl+alt+space
check "hotkey: the window in front hides" "IsUnMapped" "$(waitmap IsUnMapped)"
xdotool key ctrl+alt+space
check "hotkey again: shown" "IsViewable" "$(waitmap IsViewable)"
check "hotkey again: the active window" "yes" "$(active)"
waitfor "$out" "REPORT hotkey 1"
check "hotkey again: the search box has the focus" "search true" "$(report "$out" 'hotkey 1')"
# On a loaded machine the web process takes the window's focus a moment later, and a key
# pressed before that is lost: the first key is pressed until the box has it.
for _ in 1 2 3 4 5; do
  xdotool type v
  waitfor "$out" "REPORT typed v" 2 && break
done
xdotool type t
waitfor "$out" "REPORT typed vt"
check "hotkey again: typing goes to the search box" "1" "$(count "$out" 'typed vt')"
xdotool key Escape

xdotool windowminimize "$wid"
sleep 0.5
xdotool key ctrl+alt+space
check "minimised: brought back" "IsViewable yes" "$(waitmap IsViewable) $(active)"
waitfor "$out" "REPORT changed"
check "the dialog shows the hotkey" "Ctrl+Alt+Space" "$(report "$out" dialog)"
check "the dialog refuses an unreadable text and stays" \
  "无法识别的快捷键“Ctrl+Alt+Spacebar”，请写成 Ctrl+Alt+Space 这样的组合（Ctrl、Alt 或 Win 加一个键） open:true" \
  "$(report "$out" refused)"
check "changed in the dialog" "快捷键已改为 Ctrl+Alt+K open:false" "$(report "$out" changed)"
check "the change is stored" '{"hotkey":"Ctrl+Alt+K"}' "$(cat "$work/prog/Bin/Settings.json")"
check "the old keys are let go" "held" "$(timeout 10 "$holder" --probe)"
xdotool key ctrl+alt+space
sleep 1
check "the old keys do nothing now" "IsViewable" "$(mapstate)"

# The lock keys change the modifier state X matches: each still hides and shows.
for lock in Num_Lock Caps_Lock; do
  xdotool key "$lock"
  xdotool key ctrl+alt+k
  check "with $lock on: hides" "IsUnMapped" "$(waitmap IsUnMapped)"
  xdotool key ctrl+alt+k
  check "with $lock on: shows" "IsViewable yes" "$(waitmap IsViewable) $(active)"
  xdotool key "$lock"
done

# Shown by the hotkey, a start that fails tells why, counts nothing and leaves the window there.
xdotool key ctrl+alt+k
check "before the failed start: hidden" "IsUnMapped" "$(waitmap IsUnMapped)"
xdotool key ctrl+alt+k
check "before the failed start: shown" "IsViewable" "$(waitmap IsViewable)"
sleep 0.3
xdotool type --delay 80 lost
sleep 0.3
xdotool key Return
sleep 0.5
check "a start that fails leaves the window shown and counts nothing" "IsViewable 0" \
  "$(mapstate) $(sqlite3 "$work/prog/Bin/Data.db" "select execNum from itemList where name = 'Lost'")"
xdotool key Escape

# Shown by the hotkey, a start sends the window away again.
xdotool key ctrl+alt+k
check "before the start: hidden" "IsUnMapped" "$(waitmap IsUnMapped)"
xdotool key ctrl+alt+k
check "before the start: shown" "IsViewable" "$(waitmap IsViewable)"
sleep 0.3
xdotool type --delay 80 truth
sleep 0.3
xdotool key Return
check "a start from a window the hotkey brought forward hides it" "IsUnMapped" "$(waitmap IsUnMapped)"
stop "$program"

# Another client holds the keys before the start: the page tells the user once.
rm -f "$work/prog/Bin/Settings.json"
"$holder" > "$work/holder.out" & held=$!
waitfor "$work/holder.out" "held" || echo "the holder could not take the keys"
out="$work/taken.out"
start "$out"
waitfor "$out" "REPORT done" || echo "the page never loaded"
check "taken: the user is told" "快捷键 Ctrl+Alt+Space 已被其他程序占用，可在设置中另选一个" "$(report "$out" toast)"
check "taken: told once" "taken Ctrl+Alt+Space notice:" "$(report "$out" state)"
check "taken: a second try is refused" "error 快捷键 Ctrl+Alt+Space 已被其他程序占用" "$(report "$out" again)"
check "taken: nothing stored" "no" "$([ -e "$work/prog/Bin/Settings.json" ] && echo yes || echo no)"
stop "$program" "$held"
exit $fail
