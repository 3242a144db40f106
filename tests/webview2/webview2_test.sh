#!/usr/bin/env bash
# The program's own stage (WebView2 host) end to end under Wine, against the stand-in runtime
# registered as the installed one: the page's calls, navigations, new windows, drops, a resize,
# a failed page process and the close; then the loader's cases (machine and user runtimes,
# none, a folder that is gone, a library without the export, a runtime that fails to start);
# then the zip unpacked into a fresh prefix.
# Usage: webview2_test.sh WORK STAGE STANDIN EMULATOR ANSWER_DIALOG MAKE_LINK ARCH NODE SOURCE
set -u
work=$1 stage=$2 standin=$3 emulator=$4 answer=$5 makelink=$6 arch=$7 node=$8 source=$9
. "$(dirname "$0")/../checks.sh"

rm -rf "$work" && mkdir -p "$work"
dir="$work/程序 目录"
cp -r "$stage" "$dir"
rm -rf "$dir/Bin" "$dir/Cef3-Library/Data"
mkdir -p "$dir/App/icons"
native() { echo "Z:$1" | tr '/' '\\'; }
url_of() { echo "file:///$(native "$1" | tr '\\' '/')"; }

# Runtimes: the stand-in under two version folders, a folder that is gone, and a library
# without the export (SQLite's, under the runtime's name).
machine="$work/runtimes/machine/120.0.2210.91" user="$work/runtimes/user/121.0.1.0"
for r in "$machine" "$user"; do mkdir -p "$r" && cp -r "$standin/EBWebView" "$r/"; done
noexport="$work/runtimes/noexport/1.0.0.0"
mkdir -p "$noexport/EBWebView/$arch"
cp "$dir/sqlite3.dll" "$noexport/EBWebView/$arch/EmbeddedBrowserWebView.dll"

key='HKEY_LOCAL_MACHINE\Software\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
view=() && [ "$arch" = x64 ] && view=(/reg:32)  # the 32-bit view, where the runtime's updater writes
register() {  # HKLM|HKCU, folder or "" to remove
  local k="${1}${key#HKEY_LOCAL_MACHINE}"
  if [ -n "$2" ]; then
    $emulator reg add "$k" /v EBWebView /d "$(native "$2")" /f "${view[@]}" >/dev/null 2>&1
  else
    $emulator reg delete "$k" /f "${view[@]}" >/dev/null 2>&1
  fi
}
registered() { register HKLM "$1"; register HKCU "$2"; }
trap 'registered "" ""' EXIT

# Runs the program with the steps file STEPS (a dialog, if one opens, is answered and its text
# kept in WORK/NAME.dialog); sets $rc. Further NAME=VALUE arguments join its environment.
run() {  # name, steps, [NAME=VALUE...]
  local name=$1 steps=$2
  shift 2
  rm -f "$work/$name.log" "$work/$name.dialog"
  $emulator "$answer" 40 Vantrell > "$work/$name.dialog" 2>/dev/null &
  local answering=$!
  env VANTRELL_TESTHOST_LOG="$work/$name.log" VANTRELL_STANDIN_SCRIPT="$steps" \
    VANTRELL_STANDIN_DOCUMENT_SCRIPT="$work/$name.document.js" "$@" \
    timeout 90 $emulator "$dir/Vantrell.exe" >/dev/null 2>&1
  rc=$?
  sleep 1
  kill "$answering" 2>/dev/null
  wait "$answering" 2>/dev/null
}
in_order() {  # name, file, lines...: each line is in the file, after the one before it
  local name=$1 file=$2 at=0 n line
  shift 2
  for line in "$@"; do
    n=$(grep -nxF -- "$line" "$file" | cut -d: -f1 | awk -v at="$at" '$1 > at { print; exit }')
    if [ -z "$n" ]; then echo "FAIL $name: no '$line' after line $at of $file"; fail=1; return; fi
    at=$n
  done
  echo "ok   $name"
}

# Files to drop: a '#' and a space, characters of another script (code page 936 has them), a
# shortcut; and a page elsewhere, which is a drop too when the page navigates to it.
drops="$work/drops"
mkdir -p "$drops/Tools" "$work/elsewhere"
echo notes > "$drops/C# notes.txt"
echo 运动 > "$drops/運動.txt"
cp "$dir/Vantrell.exe" "$drops/Tools/App.exe"
$emulator "$makelink" "$(native "$drops/Editor.lnk")" "$(native "$drops/Tools/App.exe")" >/dev/null 2>&1
echo '<html></html>' > "$work/elsewhere/x.html"

page=$(url_of "$dir/App/index.html")
# A text inside a JSON string inside a JSON string: each backslash four times.
json() { printf '%s' "$1" | sed 's/\\/\\\\\\\\/g'; }
route=$(native "$drops/")
cat > "$work/main.steps" <<STEPS
typeinfo
call {"className":"DB","fnName":"getMenuList"}
callvalue {"className":"DB","fnName":"getMenuList"}
call {"className":"Drag","fnName":"registerCallback","param":"{\\"callback\\":\\"onDrop\\"}"}
navigate https://example.com/
newwindow https://example.com/popup
newwindow $page
drop $(native "$drops/C# notes.txt")|$(native "$drops/運動.txt")|$(native "$drops/Editor.lnk")
wait 2000
call {"className":"DB","fnName":"addItem","param":"{\\"name\\":\\"C# notes.txt\\",\\"webpage\\":\\"0\\",\\"param\\":\\"\\",\\"exec\\":\\"C# notes.txt\\",\\"route\\":\\"$(json "$route")\\",\\"className\\":\\"通用工具\\",\\"icon\\":\\"0\\"}"}
call {"className":"DB","fnName":"getItemList"}
resize 600 400
wait 500
navigate chrome-devtools://devtools/inspector.html
call {"className":"DB","fnName":"getMenuList"}
crash 1
wait 3000
close
STEPS

registered "$machine" "$user"
# The system's app mode dark: the page is told.
personalize='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
$emulator reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1
run main "$work/main.steps"
$emulator reg delete "$personalize" /v AppsUseLightTheme /f >/dev/null 2>&1
log="$work/main.log"
check "the program ends by itself" 0 "$rc"
has "the machine's runtime is used" "runtime $(native "$machine/EBWebView/$arch/EmbeddedBrowserWebView.dll")" "$log"
has "the data folder is the browser's" "create 1 0 data $(native "$dir/Cef3-Library/Data")" "$log"
has "the program's switch and language reach the runtime" \
  "options arguments --disable-web-security=enabled language zh-CN version 86.0.616.0" "$log"
for s in "ICoreWebView2Settings::put_AreDevToolsEnabled 0" "ICoreWebView2Settings::put_AreDefaultContextMenusEnabled 0" \
  "ICoreWebView2Settings::put_IsStatusBarEnabled 0" "ICoreWebView2Settings::put_IsZoomControlEnabled 0" \
  "ICoreWebView2Settings::put_AreBrowserAcceleratorKeysEnabled 0" "ICoreWebView2Settings::put_AreHostObjectsAllowed 1" \
  "ICoreWebView2Controller4::put_AllowExternalDrop 0" "ICoreWebView2::AddHostObjectToScript vantrell" \
  "ICoreWebView2Controller3::put_BoundsMode 0" "ICoreWebView2Controller3::put_ShouldDetectMonitorScaleChanges 1"; do
  has "set: $s" "called $s" "$log"
done
check "no method the host has no business with" "" "$(grep '^unexpected' "$log")"
in_order "the page is the program's, loaded once the view exists" "$log" \
  "called ICoreWebView2Environment::CreateCoreWebView2Controller" "view created" \
  "called ICoreWebView2::Navigate $page" "navigation \"$page\" allowed"
has "the host object's type says its method takes two texts" "typeinfo invokePageFunction method 2 parameters, returns 8" "$log"
menus=$(grep '^reply ' "$log" | head -n 2)
check "both ways of calling get the categories" 2 "$(echo "$menus" | grep -c '"code":"\\u0030"')"
check "both ways get the same answer" 1 "$(echo "$menus" | sort -u | wc -l)"
has "an address outside is cancelled" "verdict https://example.com/ cancelled" "$log"
has "a new window outside is handled" "newwindow https://example.com/popup handled" "$log"
has "a new window is never one of the runtime's own" "newwindow $page handled" "$log"
in_order "a new window the program lets go opens in the view" "$log" \
  "new window \"$page\" allowed" "called ICoreWebView2::Navigate $page"
has "drop: # and space encoded" "drop \"$(url_of "$drops")/C%23%20notes.txt\"" "$log"
has "drop: characters as UTF-8" "drop \"$(url_of "$drops")/%E9%81%8B%E5%8B%95.txt\"" "$log"
has "drop: the shortcut" "drop \"$(url_of "$drops")/Editor.lnk\"" "$log"
has "drops are taken as copies" "drop effect 1" "$log"
check "each dropped file is cancelled as a navigation" 3 \
  "$(grep -c "^navigation \"$(url_of "$drops")/.*\" cancelled$" "$log")"
check "no script ran inside a page call" "" "$(grep 'inside a page call' "$log")"
for name in "C# notes.txt" "運動.txt" "Editor"; do
  check "the page hears of $name" 1 "$(grep -c "^called ICoreWebView2::ExecuteScript onDrop({.*\"name\":\"$name\"" "$log")"
done
icons="$dir/App/icons"
check "the dropped file's icon is staged" yes "$([ -s "$icons/icon-0.png" ] && echo yes)"
store="$dir/Bin/Data.db"
check "the page's add makes the dropped file an item" "C# notes.txt|通用工具|$route" \
  "$(sqlite3 "$store" "select name, className, route from itemList" | tr -d '\r')"
check "and the list has it" 1 "$(grep '^reply {"data":{"count":1,"itemList"' "$log" | grep -c 'C# notes.txt')"
sizes=$(sed -n '/^step resize 600 400$/,/^step wait/p' "$log")
resized=$(echo "$sizes" | sed -n 's/^elibNotifyMoveOrResizeStarted \([0-9]*\) \([0-9]*\)$/\1 \2/p' | tail -n 1)
check "a resize reaches the view's bounds" "yes" \
  "$([ -n "$resized" ] && echo "$sizes" | grep -qx "called ICoreWebView2Controller::put_Bounds 0 0 $resized" && echo yes)"
in_order "a failed page process is told and the page reloaded once" "$log" "process failed 1" "page reloaded" \
  "called ICoreWebView2::Reload"
case "$(cat "$work/main.dialog")" in *浏览器进程意外结束*) echo "ok   the user is told";; *) echo "FAIL the user is told: $(cat "$work/main.dialog")"; fail=1;; esac
has "a page not the program's may not call" "call refused 0x80070005" "$log"
in_order "close: the view, then the browser's end, then the program" "$log" "elibQuit" \
  "called ICoreWebView2Controller::Close" "environment released" "browser process ends" "browser process ended" \
  "elibQuit done"

# The script added at document creation, in a page of Node's: $call over the host object.
# The runtime's proxy is a function, and what Function's prototype has (call, apply) runs in the
# page, never on the host: the script must call a member of its own.
if [ -f "$work/main.document.js" ]; then
  got=$("$node" -e '
    const fs = require("fs");
    const proxy = function () { return "the proxy itself"; };
    proxy.invokePageFunction = (name, text) => name + "|" + typeof text + "|" + text;
    const window = { chrome: { webview: { hostObjects: { sync: { vantrell: proxy } } } } };
    window.top = window;
    new Function("window", fs.readFileSync(process.argv[1], "utf8"))(window);
    const frame = { chrome: window.chrome, top: window };
    new Function("window", fs.readFileSync(process.argv[1], "utf8"))(frame);
    console.log(window.$call("{\"a\":1}") + " " + window.$call(5) + " " + typeof frame.$call + " " + window.vantrellSystemLook);' "$work/main.document.js")
  check "the page's \$call goes to the host object, in the top document only; the system's look told" \
    '$call|string|{"a":1} $call|string|5 undefined dark' "$got"
else
  echo "FAIL the page's \$call: no script was added at document creation"; fail=1
fi

# --- the loader ---
echo close > "$work/close.steps"
registered "" "$user"
run user "$work/close.steps"
has "a user's runtime is used without a machine's" "runtime $(native "$user/EBWebView/$arch/EmbeddedBrowserWebView.dll")" "$work/user.log"
check "and the program ends well" 0 "$rc"

before=$(md5sum < "$store")
not_shown() {  # name, what: the run told the user, ended with code 2 and left the store alone
  local name=$1
  check "$2: exit code" 2 "$rc"
  case "$(cat "$work/$name.dialog")" in
    *WebView2*https://developer.microsoft.com/microsoft-edge/webview2/*) echo "ok   $2: the user is told where to get it" ;;
    *) echo "FAIL $2: the user is told: '$(cat "$work/$name.dialog")'"; fail=1 ;;
  esac
  check "$2: the store is untouched" "$before" "$(md5sum < "$store")"
  check "$2: no browser process" "" "$(grep 'browser process' "$work/$name.log")"
}
registered "" ""
run none "$work/close.steps"
not_shown none "no runtime"
has "no runtime: the reason is logged" "cannot show the page: no runtime is registered" "$work/none.log"
registered "$work/runtimes/gone/1.0.0.0" ""
run gone "$work/close.steps"
not_shown gone "a folder that is gone"
registered "$noexport" ""
run noexport "$work/close.steps"
not_shown noexport "a library without the export"
registered "$noexport" "$user"
run fallback "$work/close.steps"
has "a broken machine runtime gives way to the user's" \
  "runtime $(native "$user/EBWebView/$arch/EmbeddedBrowserWebView.dll")" "$work/fallback.log"
registered "$machine" ""
run refused "$work/close.steps" VANTRELL_STANDIN_FAIL=create
not_shown refused "a runtime that refuses"
run failing "$work/close.steps" VANTRELL_STANDIN_FAIL=environment
not_shown failing "a runtime that fails to start"

# --- the zip, unpacked into a fresh prefix with the stand-in registered ---
zip=$("$source/scripts/package" --from "$stage" --out "$work/dist" win32 2>/dev/null | tail -n 1)
fresh="$work/fresh"
mkdir -p "$fresh" && (cd "$fresh" && unzip -q "$zip")
has "the zip holds the loader" "Installer32.dll" <(cd "$fresh" && ls)
has "the zip holds the host library" "libtransfer.dll" <(cd "$fresh/Cef3-Library" && ls)
registered "" ""
dir=$fresh  # run() starts the program in $dir
export VANTRELL_WINEPREFIX="$work/prefix"
registered "$machine" ""
cat > "$work/zip.steps" <<STEPS
call {"className":"DB","fnName":"getMenuList"}
close
STEPS
run zip "$work/zip.steps"
check "the zip's program ends well" 0 "$rc"
check "the zip's program answers a page call" 1 "$(grep -c '^reply {"data":{"count":4,"menuList"' "$work/zip.log")"
WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
exit $fail
