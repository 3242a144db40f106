#!/usr/bin/env bash
# The program on a screen GDK scales by 2 (GDK_SCALE=2, an X screen of twice the usual
# pixels each way): the window keeps its size in logical pixels, so it covers twice as many
# of the screen's pixels each way and is centred in them; the page draws at a pixel ratio of
# 2; item icons are taken at 96 pixels (32 logical: 64) and drawn at their logical size. A
# screenshot is left in WORKDIR.
# Usage: scale_test.sh WORKDIR STAGEDIR   (an X session with a WM, a screen of 2732 x 1536)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"

start_program "$work" "$(dirname "$0")/scale_test.js" GDK_SCALE=2
waitfor "$out" 'REPORT done' 60 || echo "the page never finished"
wid=$(activate_window)
sleep 0.3
import -window root "$work/scale2.png" 2>/dev/null
geometry=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '{v[$1]=$2} END {print v["X"] "," v["Y"] " " v["WIDTH"] "x" v["HEIGHT"]}')
stop "$program"

check "the page draws at a pixel ratio of 2" "2" "$(report "$out" ratio)"
check "the page's size in logical pixels" "760x480" "$(report "$out" logical)"
logical=$(report "$out" logical)
check "the window's pixels: twice its logical size each way, centred on the screen" \
  "606,288 $((2 * ${logical%x*}))x$((2 * ${logical#*x}))" "$geometry"
check "an item's icon: 96 pixels for its 48, drawn at 40 logical" "96 drawn 40" "$(report "$out" 'item icon')"
check "the staged icon file" "96x96" "$(identify -format '%wx%h' "$work/prog/App/icons/icon-0.png" 2>&1)"
check "the import list's icon: 64 pixels for its 32" "64" "$(report "$out" 'list icon')"
[ -s "$work/scale2.png" ] || { echo "FAIL no screenshot scale2.png"; fail=1; }
exit $fail
