#!/usr/bin/env bash
# The window on the monitor of the pointer, with the shipped program and page on one X screen
# of 2732 x 768 divided into two monitors side by side: with the pointer on the second, the
# hotkey shows the window centred there; moved there by the user, then shown on the first, it
# comes back to where it was left on the second. With the setting off it stays where it is.
# Usage: window_place_test.sh WORKDIR STAGEDIR SET_MONITORS   (an X session with a WM, a
# screen 2732 pixels wide)
set -u
work=$1 stage=$2 set_monitors=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
check "two monitors" "monitors 2" "$("$set_monitors" 1366x768+0+0 1366x768+1366+0)"

start_program "$work" "$(dirname "$0")/window_place_test.js"
waitfor "$out" 'REPORT ready' || echo "the page never loaded"
sleep 0.5
wid=$(activate_window)
mapstate() { xwininfo -id "$wid" 2>/dev/null | sed -n 's/.*Map State: //p'; }
waitmap() {  # state: waits for it (3 s at most)
  for _ in $(seq 30); do [ "$(mapstate)" = "$1" ] && break; sleep 0.1; done
}
place() {  # x,y of the window
  xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END {print x "," y}'
}
# Where the window is once the program has placed it: the same place read half a second
# apart (5 s at most), since under load the page's sizing may come after its load.
settled() {
  local was now
  was=$(place)
  for _ in $(seq 10); do
    sleep 0.5
    now=$(place)
    [ "$now" = "$was" ] && break
    was=$now
  done
  echo "$was"
}
# The hotkey hides the window in front, and shows it again with the pointer at X,Y.
again_at() {  # x y
  xdotool mousemove "$1" "$2"
  xdotool key ctrl+alt+space
  waitmap IsUnMapped
  xdotool key ctrl+alt+space
  waitmap IsViewable
  sleep 0.3
}

check "opens on the first monitor" "303,144" "$(settled)"
again_at 2000 400
check "the pointer on the second: shown centred there" "1669,144" "$(place)"
xdotool windowmove --sync "$wid" 1900 250
sleep 0.3
again_at 300 300
check "the pointer on the first: back where it was there" "303,144" "$(place)"
again_at 2600 700
check "the pointer on the second again: where the user left it there" "1900,250" "$(place)"
again_at 2100 100
check "the pointer elsewhere on the same monitor: it stays" "1900,250" "$(place)"

"$work/prog/vantrell-call" --dir "$work/prog" \
  '{"className":"Settings","fnName":"setSettings","param":"{\"atPointer\":\"0\"}"}' > /dev/null
stop "$program"
start_program "$work" "$(dirname "$0")/window_place_test.js"
waitfor "$out" 'REPORT ready' || echo "the page never loaded"
sleep 0.5
wid=$(activate_window)
before=$(settled)
again_at 2000 400
check "the setting off: it stays where it opened" "$before" "$(place)"
stop "$program"
exit $fail
