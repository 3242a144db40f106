#!/usr/bin/env bash
# Light and dark on the WebKitGTK host: the page follows the desktop's look, which the host
# passes on (WebKitGTK's own prefers-color-scheme stays light): a GTK_THEME of a dark variant
# gives the dark look, none the light one; a look chosen in the page outlasts a restart and
# wins over the desktop's. Screenshots of both looks are left in WORKDIR.
# Usage: look_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"

# One start with the environment given; the screenshot is taken once the page has its look.
run() {  # name, [NAME=VALUE...]
  start_program "$work" "$(dirname "$0")/look_test.js" "${@:2}"
  waitfor "$out" 'REPORT look'
  sleep 0.3
  import -window root "$work/$1.png" 2>/dev/null
  waitfor "$out" 'REPORT done'
  stop "$program"
  cp "$out" "$work/$1.out"
}

run dark GTK_THEME=Adwaita:dark
run light GTK_THEME=Adwaita
run chosen GTK_THEME=Adwaita

check "a dark GTK theme: the dark look" "dark rgb(31, 35, 48)" "$(report "$work/dark.out" look)"
check "a light one: the light look" "light rgb(247, 248, 251)" "$(report "$work/light.out" look)"
check "choosing dark in the page" "dark rgb(31, 35, 48)" "$(report "$work/light.out" chosen)"
check "the choice outlasts a restart, over the desktop's look" "dark rgb(31, 35, 48)" "$(report "$work/chosen.out" look)"
for f in dark light; do
  [ -s "$work/$f.png" ] || { echo "FAIL no screenshot $f.png"; fail=1; }
done
exit $fail
