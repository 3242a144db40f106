#!/usr/bin/env bash
# The staged program end to end with the test host, on its own X display.
# Usage: program_test.sh WORKDIR STAGEDIR PROGRAM [EMULATOR]
#   PROGRAM is the program's file name in STAGEDIR; EMULATOR runs it (Wine for win32).
set -u
work=$1 stage=$2 program=$3 emulator=${4:-}
. "$(dirname "$0")/checks.sh"

rm -rf "$work" && mkdir -p "$work"
# A program folder with a space and Chinese characters in its name.
dir="$work/程序 目录"
cp -r "$stage" "$dir"
rm -rf "$dir/Bin"  # a fresh install
mkdir -p "$dir/App" "$work/elsewhere"
echo '<html></html>' > "$dir/App/x.html"
cp "$dir/App/x.html" "$work/elsewhere/x.html"

run() {  # log, script, [extra environment...]: runs the program until it ends (60 s at most)
  local log=$1 script=$2
  shift 2
  rm -f "$log"
  # Its own runtime folder: the instance lock of other tests running at once is not ours.
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  env VANTRELL_TESTHOST_LOG="$log" VANTRELL_TESTHOST_SCRIPT="$script" XDG_RUNTIME_DIR="$work/runtime" "$@" \
    timeout 60 $emulator "$dir/$program" >/dev/null 2>&1
}

if [ -z "$emulator" ]; then
  url="file://$dir/App/index.html"
  elsewhere="file://$work/elsewhere/x.html"
  local_page="file://$dir/App/x.html"
else
  wdir=$(echo "Z:$dir" | tr '/' '\\')
  url="file:///$(echo "$wdir" | tr '\\' '/')/App/index.html"
  elsewhere="file:///$(echo "Z:$work/elsewhere/x.html")"
  local_page="file:///$(echo "$wdir" | tr '\\' '/')/App/x.html"
fi
encoded_local=$(echo "$local_page" | sed 's/程序/%E7%A8%8B%E5%BA%8F/; s/目录/%E7%9B%AE%E5%BD%95/; s/ /%20/')

cat > "$work/main.steps" <<STEPS
call {"className":"DB","fnName":"getMenuList"}
state
call {"className":"Window","fnName":"init","param":"{\"title\":\"T\",\"left\":\"auto\",\"top\":\"auto\",\"width\":\"480\",\"height\":\"320\"}"}
wait 300
state
call {"className":"Window","fnName":"move","param":"{\"movementX\":\"-5\",\"movementY\":\"3\"}"}
wait 300
state
navigate https://example.com/
navigate chrome-devtools://devtools/inspector.html
navigate $encoded_local
navigate $elsewhere
navigate file:///$work/elsewhere/x.html#top
navigate file:///$work/elsewhere/x.html?q=1
resize 600 400
wait 300
call {"className":"Window","fnName":"hide"}
wait 300
state
call {"className":"Window","fnName":"close"}
STEPS

# Each run gets its own display with a window manager, which minimising needs. The window
# positions checked are those on the tests' 1366x768 screen.
session() {  # runs the given commands
  local body="$(declare -f run); $(declare -p dir program emulator work); $1; true"
  # Wine's desktop process serves every program of its server on the display it started on:
  # under Wine, keep to the display the tests already have.
  if [ -n "$emulator" ] && [ -n "${DISPLAY:-}" ]; then
    bash -c "$body"
  else
    own_display bash -c "$body"
  fi
}

session "run '$work/main.log' '$work/main.steps'"
log="$work/main.log"
check "start-up order" "elibNewClass 32001
elibNewClass 32002
elibNewClass 32003
elibNewClass 32004
elibNewClass 32007
elibVersion
elibAddJavaScriptFunctions \"\$call\"
elibCreateBrowser \"$url\" 0 0 0 0 480 320" \
  "$(grep -E '^(elibNewClass|elibVersion|elibAddJavaScriptFunctions|elibCreateBrowser)' "$log")"
has "settings record" 'elibBasisInterface 3 "Cef3-Library/Data" "Cef3-Library/Cache" null null "zh-CN" null "zh-CN,zh" null events 0' "$log"
has "command-line switch" 'elibAddCmdAppendSwitchWithValue 100 "--disable-web-security" "enabled"' "$log"
has "the page itself loads" "verdict $url 0" "$log"
has "categories" 'reply {"data":{"count":4,"menuList":[{"id":2,"className":"本地游戏"},{"id":3,"className":"通用工具"},{"id":4,"className":"网络应用"},{"id":5,"className":"学习软件"}]},"code":"\u0030","msg":"\u6210\u529F"}' "$log"
check "window positions: start, centred, moved" "state 50 50 480 320 visible normal
state 443 224 480 320 visible normal
state 438 227 480 320 visible normal" "$(grep '^state' "$log" | head -n 3)"
has "https cancelled" "verdict https://example.com/ 1" "$log"
has "developer tools go on" "verdict chrome-devtools://devtools/inspector.html 0" "$log"
has "a page of the program loads" "verdict $encoded_local 0" "$log"
has "the same page elsewhere is a drop" "verdict $elsewhere 1" "$log"
has "with #" "verdict file:///$work/elsewhere/x.html#top 0" "$log"
has "with ?" "verdict file:///$work/elsewhere/x.html?q=1 0" "$log"
has "resize reaches the browser" "elibNotifyMoveOrResizeStarted 0 0 600 400" "$log"
check "hidden" "hidden" "$(grep '^state' "$log" | sed -n 4p | cut -d' ' -f6)"
check "close quits once" "1" "$(grep -c '^elibQuit$' "$log")"

# The next start: the page's centred window opens where the last one closed.
cat > "$work/placed.steps" <<STEPS
call {"className":"Window","fnName":"init","param":"{\"title\":\"T\",\"left\":\"auto\",\"top\":\"auto\",\"width\":\"480\",\"height\":\"320\"}"}
wait 300
state
call {"className":"Window","fnName":"init","param":"{\"title\":\"T\",\"left\":\"10\",\"top\":\"10\",\"width\":\"200\",\"height\":\"100\"}"}
wait 300
state
call {"className":"Window","fnName":"close"}
STEPS
session "run '$work/placed.log' '$work/placed.steps'"
check "the window opens where it last closed; never smaller than its title bar needs" \
  "state 438 227 480 320 visible normal
state 10 10 420 300 visible normal" "$(grep '^state' "$work/placed.log")"

# A second start while the first runs: it ends with 0, opens nothing, and the first window
# comes back from being minimised.
cat > "$work/first.steps" <<STEPS
call {"className":"Window","fnName":"min"}
wait 500
state
log minimised
waitfile $work/second-done
wait 500
state
call {"className":"Window","fnName":"close"}
STEPS
printf '' > "$work/second.steps"
session "run '$work/first.log' '$work/first.steps' & first=\$!; \
  for i in \$(seq 100); do grep -q minimised '$work/first.log' 2>/dev/null && break; sleep 0.2; done; \
  run '$work/second.log' '$work/second.steps'; echo \$? > '$work/second-rc'; touch '$work/second-done'; wait \$first"
check "second start exit code" "0" "$(cat "$work/second-rc")"
check "second start: no host initialisation, no browser" "0" \
  "$(grep -cE '^(elibBasisInterface|elibCreateBrowser)' "$work/second.log" || true)"
check "first window minimised, then restored" "iconic
normal" "$(grep '^state' "$work/first.log" | cut -d' ' -f7)"
exit $fail
