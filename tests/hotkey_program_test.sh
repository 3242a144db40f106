#!/usr/bin/env bash
# The hotkey in the real Windows program, with the test host (run under Wine): the program
# holds Ctrl+Alt+Space once started; the keys pressed as keyboard input reach its window as
# WM_HOTKEY, which hides the window in front and brings it back to the foreground with the
# page told; a combination another program holds is refused from the page with the old one
# kept, and a free one replaces it.
# Usage: hotkey_program_test.sh WORKDIR STAGEDIR PROGRAM EMULATOR
set -u
work=$1 stage=$2 program=$3 emulator=${4:-}
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work"
dir="$work/program"
cp -r "$stage" "$dir"
rm -rf "$dir/Bin"  # a fresh install

call() {  # fnName, param: a step calling a Settings command
  if [ -n "$2" ]; then
    printf 'call {"className":"Settings","fnName":"%s","param":"%s"}\n' "$1" "$(printf '%s' "$2" | sed 's/"/\\"/g')"
  else
    printf 'call {"className":"Settings","fnName":"%s"}\n' "$1"
  fi
}
{
  echo "wait 500"
  echo "foreground"
  call getSettings ""
  echo "holdkey ctrl+alt+space"
  echo "keys ctrl+alt+space"
  echo "wait 500"
  echo "state"
  echo "keys ctrl+alt+space"
  echo "wait 500"
  echo "state"
  echo "foreground"
  echo "holdkey ctrl+alt+k"
  call setSettings '{"hotkey":"Ctrl+Alt+K"}'
  call setSettings '{"hotkey":"ctrl+alt+j"}'
  echo "holdkey ctrl+alt+space"
  echo "keys ctrl+alt+space"
  echo "wait 500"
  echo "state"
  echo "keys ctrl+alt+j"
  echo "wait 500"
  echo "state"
  echo 'call {"className":"Window","fnName":"close"}'
} > "$work/steps"

log="$work/host.log"
VANTRELL_TESTHOST_LOG="$log" VANTRELL_TESTHOST_SCRIPT="$work/steps" timeout 120 $emulator "$dir/$program" >/dev/null 2>&1
u() { printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -tx1 -v | tr -d ' \n' | sed 's/\(....\)/\\u\1/g' | tr a-f A-F | sed 's/\\U/\\u/g'; }
states() { grep '^state' "$log" | cut -d' ' -f6 | tr '\n' ' '; }

check "in front after the start" "foreground 1" "$(grep '^foreground' "$log" | head -n 1)"
# The reply also names the command to bind where no hotkey works: this program, --toggle.
settings=$(grep -F "reply {\"data\":{\"hotkey\":\"$(u Ctrl+Alt+Space)\",\"state\":\"$(u on)\",\"toggle\":\"" "$log" | head -n 1)
check "held from the start" "yes" "$([ -n "$settings" ] && echo yes)"
check "the command to bind ends with --toggle" "yes" "$(grep -qF "$(u ' --toggle')\"" <<<"$settings" && echo yes)"
check "nobody else can register it" "holdkey ctrl+alt+space 0" "$(grep '^holdkey ctrl+alt+space' "$log" | head -n 1)"
check "pressed: hidden; pressed again: shown; the old keys after the change: nothing; the new keys: hidden" \
  "hidden visible visible hidden " "$(states)"
check "shown in the foreground" "foreground 1" "$(grep '^foreground' "$log" | sed -n 2p)"
check "the page is told once, when shown" "1" "$(grep -c '^elibExecuteJavaScript .*vantrellHotkey' "$log")"
check "another program holds Ctrl+Alt+K" "holdkey ctrl+alt+k 1" "$(grep '^holdkey ctrl+alt+k' "$log")"
has "refused, the old one kept" "reply {\"data\":{\"result\":\"$(u error)\",\"msg\":\"$(u '快捷键 Ctrl+Alt+K 已被其他程序占用，仍使用 Ctrl+Alt+Space')\"},\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}" "$log"
has "a free one replaces it" "reply {\"data\":{\"result\":\"$(u ok)\",\"hotkey\":\"$(u Ctrl+Alt+J)\"},\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}" "$log"
check "the old one is let go" "holdkey ctrl+alt+space 1" "$(grep '^holdkey ctrl+alt+space' "$log" | sed -n 2p)"
# The window's place joins it when the window closes.
check "stored" '{"hotkey":"Ctrl+Alt+J","window":"50,50"}' "$(tr -d '\r' < "$dir/Bin/Settings.json")"
exit $fail
