#!/usr/bin/env bash
# The program on a Wayland desktop: weston with a session bus of its own. Hidden
# by the page's button, a second start shows the window again (as the page sees it: its
# visibility), --toggle hides and shows it, --hide and --show do what they say, and --hide
# with no instance running starts nothing. No global hotkey can be had here: the settings
# dialog and the hide button name the --toggle command instead. Where the desktop offers the
# global shortcuts portal (a stand-in here), the settings' keys are bound there and its
# Activated signal shows and hides the window; a binding the desktop refuses is told once.
# Weston runs in a window of the X display the test is given, for its seat: a headless
# weston has no keyboard, so no window of it is ever the active one, which --toggle asks.
# Usage: wayland_test.sh WORKDIR STAGEDIR PORTAL_STUB   (inside an X session)
set -u
work=$1 stage=$2 stub=$3 here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../checks.sh"

if [ -z "${WAYLAND_TEST_INNER:-}" ]; then
  fresh_program "$work" "$stage"
  export XDG_RUNTIME_DIR="$work/runtime"
  weston --backend=x11-backend.so "--width=${SCREEN_SIZE%x*}" "--height=${SCREEN_SIZE#*x}" --socket=wayland-test --idle-time=0 >"$work/weston.log" 2>&1 &
  weston=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break; sleep 0.1; done
  WAYLAND_TEST_INNER=1 WAYLAND_DISPLAY=wayland-test GDK_BACKEND=wayland \
    env -u DISPLAY dbus-run-session -- "$0" "$@"
  rc=$?
  stop "$weston"
  exit $rc
fi

program="$work/prog/Vantrell"
script=$(page_script "$work" "$here/wayland_test.js")
out="$work/run.out"
ask() {  # arguments: a later start, which must end by itself with 0
  timeout 20 "$program" "$@" >>"$work/later.out" 2>&1
  echo $?
}

run() {  # a first start, its output to $out
  VANTRELL_WEBKIT_TEST_SCRIPT="$script" "$program" >"$out" 2>&1 &
  first=$!
}
portal() {  # mode: the stand-in portal, once it owns its name
  "$stub" --shortcuts "$1" "$work/portal.log" & portal=$!
  waitbus org.freedesktop.portal.Desktop 5
}
press() {
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.vantrell.test.PortalStub.Press >/dev/null
}

run
waitcount "$out" "ready visible" 1 || echo "the page never loaded"
check "no hotkey on Wayland" "unsupported" "$(report "$out" hotkey)"
check "the dialog names the command" \
  "此桌面不支持全局快捷键。可在桌面的键盘设置中为以下命令设一个快捷键，用来显示/隐藏窗口：$program --toggle" \
  "$(report "$out" advice)"
check "so does the hide button" "隐藏到后台（运行 $program --toggle 再次显示）" "$(report "$out" 'hide button')"
check "a move to coordinates answers as ever" '""' "$(report "$out" move)"
waitcount "$out" "visibility hidden" 1
check "hidden by the page" "1" "$(count "$out" 'visibility hidden')"

focused=$(count "$out" "focus visible")
check "a second start ends with 0" 0 "$(ask)"
waitcount "$out" "visibility visible" 1
check "a second start shows the window" "1" "$(count "$out" 'visibility visible')"
waitcount "$out" "focus visible" $((focused + 1))  # in front: --toggle hides it
check "--toggle ends with 0" 0 "$(ask --toggle)"
waitcount "$out" "visibility hidden" 2
check "--toggle hides the shown window" "2" "$(count "$out" 'visibility hidden')"
ask --toggle >/dev/null
waitcount "$out" "visibility visible" 2
check "--toggle again shows it" "2" "$(count "$out" 'visibility visible')"
ask --hide >/dev/null
waitcount "$out" "visibility hidden" 3
check "--hide hides it" "3" "$(count "$out" 'visibility hidden')"
ask --show >/dev/null
waitcount "$out" "visibility visible" 3
check "--show shows it" "3" "$(count "$out" 'visibility visible')"
check "one page all along" "1" "$(count "$out" ready)"
check "the instance still runs" "yes" "$(kill -0 $first 2>/dev/null && echo yes)"
stop "$first"

# None runs: --hide has nothing to hide and starts nothing.
rm -rf "$work/prog/Bin"
check "--hide with none running ends with 0" 0 "$(ask --hide)"
check "--hide with none running starts nothing" "no store" "$([ -e "$work/prog/Bin" ] && echo store || echo no store)"

# The desktop offers global shortcuts: the settings' keys are bound there.
out="$work/portal.out"
portal grant
run
waitcount "$out" "ready visible" 1 || echo "the page never loaded"
check "the portal binds the settings' keys" "bind toggle CTRL+ALT+space" "$(grep '^bind' "$work/portal.log")"
check "the hotkey works" "on" "$(report "$out" hotkey)"
waitcount "$out" "visibility hidden" 1
focused=$(count "$out" "focus visible")
press
waitcount "$out" "visibility visible" 1
check "the portal's shortcut shows the window" "1" "$(count "$out" 'visibility visible')"
waitcount "$out" "focus visible" $((focused + 1))  # the window in front: the next press hides it
press
waitcount "$out" "visibility hidden" 2
check "and hides it again" "2" "$(count "$out" 'visibility hidden')"
stop "$first" "$portal"

# The desktop refuses: the user is told once, and the dialog names the command.
out="$work/refused.out"
portal refuse
run
waitcount "$out" "ready visible" 1 || echo "the page never loaded"
check "refused: the hotkey's state" "refused" "$(report "$out" hotkey)"
check "refused: the user is told" "桌面没有允许快捷键 Ctrl+Alt+Space，可在设置中重试或另选一个" "$(report "$out" toast)"
check "refused: told once" "" "$(report "$out" notice)"
check "refused: the dialog names the command" \
  "桌面没有允许当前快捷键。可在桌面的键盘设置中为以下命令设一个快捷键，用来显示/隐藏窗口：$program --toggle" \
  "$(report "$out" advice)"
stop "$first" "$portal"
exit $fail
