#!/usr/bin/env bash
# The start with the session, with the shipped program and page: turned on in the page, the
# XDG autostart entry is written under $XDG_CONFIG_HOME, validates with desktop-file-validate
# and names the program with --hide; its Exec line starts the program with its window hidden
# (the page loaded behind it), the hotkey brings it forward, and a second start by the session
# changes nothing. Another program (vantrell-call) turning it off leaves the entry, which is
# not its own; the program turning it off removes it.
# Usage: autostart_test.sh WORKDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
export XDG_CONFIG_HOME="$work/config"
entry="$XDG_CONFIG_HOME/autostart/Vantrell.desktop"
script="$(dirname "$0")/autostart_test.js"

start_program "$work" "$script"
waitfor "$out" 'REPORT on' || echo "the page never loaded"
check "turned on in the page" "ok 1" "$(report "$out" on)"
stop "$program"
check "the entry is there" "yes" "$([ -f "$entry" ] && echo yes)"
check "it validates" "0:" "$(desktop-file-validate "$entry" 2>&1; echo "$?:")"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
check "it names the program with --hide" "$work/prog/Vantrell --hide --autostart" "$exec_line"

# The session's start: the Exec line as the desktop runs it (no field codes, nothing quoted here).
eval "set -- $exec_line"
out="$work/session.out"
XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$(page_script "$work" "$script")" "$@" > "$out" 2>&1 &
program=$!
waitfor "$out" 'REPORT ready' || echo "the page never loaded"
sleep 0.5
check "started hidden, the page loaded behind it" "hidden" "$(report "$out" ready)"
check "no window shown" "" "$(xdotool search --onlyvisible --name '^Vantrell$')"
XDG_RUNTIME_DIR="$work/runtime" timeout 10 "$@"
check "a second start by the session ends at once and shows nothing" "0 " \
  "$? $(xdotool search --onlyvisible --name '^Vantrell$')"

"$work/prog/vantrell-call" --dir "$work/prog" \
  '{"className":"Settings","fnName":"setSettings","param":"{\"autostart\":\"0\"}"}' > /dev/null
check "another program cannot turn it off: not its entry" "yes" "$([ -f "$entry" ] && echo yes)"
xdotool key ctrl+alt+space
waitfor "$out" 'REPORT off' || echo "never shown"
check "the hotkey brings it forward" "1" "$(count "$out" 'visibility visible')"
check "the program turns it off" "ok 0" "$(report "$out" off)"
check "the entry is gone" "no" "$([ -e "$entry" ] && echo yes || echo no)"
stop "$program"
exit $fail
