#!/usr/bin/env bash
# The Windows program at 100 %, 150 % and 200 % (the prefix's LogPixels: 96, 144, 192 dots
# per inch) with the test host: the splash window and the page's 480 x 320 are logical pixels,
# so the window covers 1, 1.5 and 2 times as many screen pixels; it is centred on the screen
# in them, and a drag of the page's pointer moves it as far on the screen. Moved onto a monitor
# of another scale (WM_DPICHANGED, as Windows sends it), the window takes the size the system
# suggests, the browser follows and the splash is laid out anew at that scale. (Wine tells every
# program the scale, aware or not: the manifest is checked on its own, ProgramManifest.)
# Usage: program_scale_test.sh WORKDIR STAGEDIR PROGRAM EMULATOR   (the tests' 1366 x 768 screen)
set -u
work=$1 stage=$2 program=$3 emulator=$4
. "$(dirname "$0")/checks.sh"

rm -rf "$work" && mkdir -p "$work"
key='HKCU\Control Panel\Desktop'
# The prefix is every test's: its scale goes back to the default whatever happens here.
trap '$emulator reg delete "$key" /v LogPixels /f >/dev/null 2>&1' EXIT

cat > "$work/steps" <<'STEPS'
call {"className":"DB","fnName":"getMenuList"}
state
call {"className":"Window","fnName":"init","param":"{\"title\":\"T\",\"left\":\"auto\",\"top\":\"auto\",\"width\":\"480\",\"height\":\"320\"}"}
wait 300
state
call {"className":"Window","fnName":"move","param":"{\"movementX\":\"-5\",\"movementY\":\"3\"}"}
wait 300
state
call {"className":"Window","fnName":"close"}
STEPS

at() {  # dpi, [steps]: the program run once at that scale; prints what its window did
  local dir="$work/$1" steps=${2:-$work/steps} log="$work/$1-$(basename "${2:-steps}").log"
  rm -rf "$dir" "$log" && cp -r "$stage" "$dir" && rm -rf "$dir/Bin"
  $emulator reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  env VANTRELL_TESTHOST_LOG="$log" VANTRELL_TESTHOST_SCRIPT="$steps" XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 $emulator "$dir/$program" >/dev/null 2>&1
  grep -E '^(elibCreateBrowser|elibNotifyMoveOrResizeStarted|state|scale)' "$log" |
    sed 's/^elibCreateBrowser .* \([0-9]* [0-9]*\)$/browser \1/; s/^elibNotifyMoveOrResizeStarted 0 0/resized/'
}

# Centred: (1366 - width) / 2, (768 - height) / 2. The drag's -5, 3 at 150 %: -7.5 and 4.5,
# whole pixels now and the halves carried into the next step.
check "100 %: the window and the browser 480 x 320" "browser 480 320
state 50 50 480 320 visible normal
state 443 224 480 320 visible normal
state 438 227 480 320 visible normal" "$(at 96)"
check "150 %: 720 x 480" "browser 720 480
state 50 50 720 480 visible normal
state 323 144 720 480 visible normal
state 316 148 720 480 visible normal" "$(at 144)"
check "200 %: 960 x 640" "browser 960 640
state 50 50 960 640 visible normal
state 203 64 960 640 visible normal
state 193 70 960 640 visible normal" "$(at 192)"
# Onto a monitor at 200 % and back, the splash still up: the browser follows the window as it
# takes the suggested size; the logo's box 144 x 152 with the 128-pixel logo, the title's
# 480 x 128, the status line's 480 x 56, each twice that at 200 %.
cat > "$work/moved.steps" <<'STEPS'
call {"className":"DB","fnName":"getMenuList"}
scale 192 100 60 960 640
state
scale 96 100 60 480 320
state
call {"className":"Window","fnName":"close"}
STEPS
check "onto a monitor at 200 % and back" "browser 480 320
resized 960 640
scale 192 splash 288x304(256x256) 960x256 960x112
state 100 60 960 640 visible normal
resized 480 320
scale 96 splash 144x152(128x128) 480x128 480x56
state 100 60 480 320 visible normal" "$(at 96 "$work/moved.steps")"
exit $fail
