#!/usr/bin/env bash
# Dropped files end to end: the staged program with the test host, drops delivered as
# navigations, the page callback as the host receives it, and the staged icon-0.png.
# Usage: drop_test.sh WORKDIR STAGEDIR PROGRAM [EMULATOR [MAKE_LINK]]
#   EMULATOR runs Windows programs (Wine); MAKE_LINK writes a .lnk with the shell's link object.
set -u
work=$1 stage=$2 program=$3 emulator=${4:-} makelink=${5:-}
. "$(dirname "$0")/checks.sh"

rm -rf "$work" && mkdir -p "$work/drops/Tools"
dir="$work/prog"
cp -r "$stage" "$dir"
rm -rf "$dir/Bin" "$dir/App/icons" && mkdir -p "$dir/App/icons"
drops="$work/drops"
echo "notes" > "$drops/notes.txt"
echo "notes" > "$drops/C# notes.txt"
echo "x" > "$drops/.exe"
# Chinese, with characters whose second byte in code page 936 is a backslash (淺).
mkdir -p "$drops/沑淺" && echo "中文" > "$drops/沑淺/编辑器 说明淺.txt"

if [ -z "$emulator" ]; then
  native() { echo "$1"; }
  sep=/
  cp /bin/true "$drops/Tools/App"
  app=App
  # A launcher with field codes and a quoted argument, named in the user's language, and one
  # with no Name (its file name stands in).
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Editor' 'Name[zh_CN]=编辑器' \
    'Exec=true -n %f "two words" %i' 'Icon=text-x-generic' > "$drops/Editor.desktop"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' "Exec=$drops/Tools/App %U" > "$drops/Plain Tool.desktop"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Broken' > "$drops/Broken.desktop"
  shortcut="$drops/Editor.desktop" plain="$drops/Plain Tool.desktop" broken="$drops/Broken.desktop"
  # A name that is not UTF-8.
  odd="$drops/$(printf 'bad\xff\xfename')"
  echo x > "$odd"
else
  native() { echo "Z:$1" | tr '/' '\\'; }
  sep='\'
  cp "$dir/$program" "$drops/Tools/App.exe"
  app=App.exe
  shortcut="$drops/Editor.lnk" plain="$drops/Plain Tool.lnk" broken="$drops/Broken.lnk"
  $emulator "$makelink" "$(native "$shortcut")" "$(native "$drops/Tools/App.exe")" "-n \"two words\"" \
    'C:\windows\system32\shell32.dll' 3 >/dev/null 2>&1
  $emulator "$makelink" "$(native "$plain")" "$(native "$drops/Tools/App.exe")" >/dev/null 2>&1
  echo "not a shortcut" > "$broken"
  # Characters outside code page 936.
  odd="$drops/한국어 ☃.txt"
  echo x > "$odd"
fi
# JSON of a native path as the engine writes strings.
json() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }

icons="$dir/App/icons"
cat > "$work/drop.steps" <<STEPS
drop $(native "$drops/notes.txt")
exists $(native "$icons/icon-0.png")
log registered
call {"className":"Drag","fnName":"registerCallback","param":"{\"callback\":\"alert(1);onDrop\"}"}
drop $(native "$drops/notes.txt")
exists $(native "$icons/icon-0.png")
call {"className":"Drag","fnName":"registerCallback","param":"{\"callback\":\"page.onDrop\"}"}
call {"className":"DB","fnName":"addItem","param":"{\"name\":\"notes.txt\",\"webpage\":\"0\",\"route\":\"r\",\"className\":\"本地游戏\",\"icon\":\"x\"}"}
call {"className":"DB","fnName":"addItem","param":"{\"name\":\"notes.txt_1\",\"webpage\":\"0\",\"route\":\"r\",\"className\":\"本地游戏\",\"icon\":\"x\"}"}
drop $(native "$drops/notes.txt")
drop $(native "$drops/.exe")
drop $(native "$drops/沑淺/编辑器 说明淺.txt")
drop $(native "$shortcut")
drop $(native "$plain")
drop $(native "$broken")
drop $(native "$odd")
log odd done
drop $(native "$drops/C# notes.txt")
drop $(native "$drops/Tools/$app")
call {"className":"Window","fnName":"close"}
STEPS

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
log="$work/drop.log"
run() {
  rm -f "$log"
  env VANTRELL_TESTHOST_LOG="$log" VANTRELL_TESTHOST_SCRIPT="$work/drop.steps" XDG_RUNTIME_DIR="$work/runtime" \
    LANGUAGE=zh_CN:en timeout 90 $emulator "$dir/$program" >/dev/null 2>&1
}
# Under Wine keep to the display the tests already have (see program_test.sh).
if [ -n "$emulator" ] && [ -n "${DISPLAY:-}" ]; then
  run
else
  own_display bash -c "$(declare -f run); $(declare -p log work dir program emulator); run"
fi

drops() { grep '^verdict file:' "$log" | grep -v '/App/index.html '; }
scripts() { grep '^elibExecuteJavaScript ' "$log" | sed 's/^elibExecuteJavaScript [0-9]* "//; s/"$//'; }
item() {  # param route name exec
  printf 'page.onDrop({"webpage":"0","param":"%s","route":"%s","name":"%s","exec":"%s","className":"NULL","execNum":0,"icon":"0"})' \
    "$1" "$(json "$2")" "$3" "$4"
}

before=$(sed -n '1,/^registered$/p' "$log")
check "no callback yet: cancelled, nothing asked of the host, no icon" "1 0 1" \
  "$(echo "$before" | grep -c '^verdict file:.*notes.txt 1$') $(echo "$before" | grep -c '^elibGetBrowserObject') \
$(echo "$before" | grep -c '^exists .* 0$')"
check "a callback name that is not a plain name runs nothing and writes nothing" "0" \
  "$(sed -n '/^registered/,/^exists/p' "$log" | grep -cE '^elibExecuteJavaScript|^exists .* 1$')"

if [ -z "$emulator" ]; then
  shortcut_item=$(item "-n 'two words'" "/usr/bin/" "编辑器" "true")
  plain_item=$(item "" "$drops/Tools/" "Plain Tool" "App")
  app_item=$(item "" "$drops/Tools/" "App" "App")
  # Not UTF-8: imported all the same (the bytes become replacement characters in the page).
  odd_name='bad[^"]*name'
else
  shortcut_item=$(item '-n \"two words\"' "$(native "$drops/Tools")\\" "Editor" "App.exe")
  plain_item=$(item "" "$(native "$drops/Tools")\\" "Plain Tool" "App.exe")
  app_item=$(item "" "$(native "$drops/Tools")\\" "App" "App.exe")
  # Outside code page 936 each character decodes to "?": a drop all the same.
  odd_name='\?\?\? \?\.txt'
fi
all=$(scripts)
check "the taken name gets the next number" "$(item "" "$(native "$drops")$sep" "notes.txt_2" "notes.txt")" "$(echo "$all" | sed -n 1p)"
check "a Chinese name arrives intact, split at the real separator" \
  "$(item "" "$(native "$drops/沑淺")$sep" "编辑器 说明淺.txt" "编辑器 说明淺.txt")" "$(echo "$all" | sed -n 2p)"
check "a shortcut gives its target, arguments and own name" "$shortcut_item" "$(echo "$all" | sed -n 3p)"
check "a shortcut without arguments" "$plain_item" "$(echo "$all" | sed -n 4p)"
check "a program: route with separator, exec, its name" "$app_item" "$(echo "$all" | tail -n 1)"
check "a file named .exe and a broken shortcut reach nothing" "7" "$(echo "$all" | wc -l)"
check "the name outside the code page is an item" "1" "$(echo "$all" | grep -cE "\"name\":\"$odd_name\"")"
check "a name with # is an item, not a page" "$(item "" "$(native "$drops")$sep" "C# notes.txt" "C# notes.txt")" \
  "$(echo "$all" | sed -n 6p)"
check "the program went on after the odd name" "1" "$(grep -c '^odd done$' "$log")"
check "only the staging icon in the icons folder" "icon-0.png" "$(ls -A "$icons")"
check "icon-0.png: 48 x 48, 8-bit RGBA, transparent corners, something drawn" "48 48 srgba 8 0 0 0 0 1" \
  "$(identify -format '%w %h %[channels] %[bit-depth] %[fx:p{0,0}.a] %[fx:p{47,0}.a] %[fx:p{0,47}.a] %[fx:p{47,47}.a] %[fx:maxima.a>0]' "$icons/icon-0.png" 2>&1)"
check "PNG header: 8-bit, colour type 6" "8 6" "$(od -A n -t u1 -j 24 -N 2 "$icons/icon-0.png" | xargs)"
check "every drop cancelled" "0 11" "$(drops | grep -vc ' 1$') $(drops | wc -l)"
exit $fail
