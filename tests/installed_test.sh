#!/usr/bin/env bash
# The installed programs on linux, as Runtime listInstalled answers them through vantrell-call:
# the desktop entries of a test XDG_DATA_HOME and two XDG_DATA_DIRS folders, a dozen of them
# hidden, not for display, shadowed, for another desktop, with a missing TryExec or program, a
# link, in a subfolder, with localised names, field codes in Exec= and icons by theme name and by path.
# Exactly the programs a user of this desktop would see are listed, with their Chinese names,
# groups, targets and arguments; one whose target and arguments are stored already is marked.
# Usage: installed_test.sh WORKDIR VANTRELL_CALL
set -u
work=$1 call=$2
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/home/applications" "$work/one/applications" "$work/two/applications/sub" "$work/store"
entry() {  # folder, file, lines...
  local file="$work/$1/applications/$2"
  shift 2
  printf '[Desktop Entry]\nType=Application\n' > "$file"
  printf '%s\n' "$@" >> "$file"
}
entry home editor.desktop 'Name=Editor' 'Name[zh_CN]=编辑器' 'Exec=true %F' 'Icon=accessories-text-editor' \
  'Categories=Utility;TextEditor;'
entry home shadowed.desktop 'Name=Mine' 'Exec=true --mine'
entry one shadowed.desktop 'Name=Theirs' 'Exec=true --theirs'
entry one hidden.desktop 'Name=Hidden' 'Exec=true' 'Hidden=true'
entry one nodisplay.desktop 'Name=NoDisplay' 'Exec=true' 'NoDisplay=true'
entry one tryexec.desktop 'Name=TryExec' 'Exec=true' 'TryExec=/no/such/program'
entry one kde.desktop 'Name=KDE only' 'Exec=true' 'OnlyShowIn=KDE;'
entry one notgnome.desktop 'Name=Not GNOME' 'Exec=true' 'NotShowIn=GNOME;'
mkdir -p "$work/my game" && cp /bin/true "$work/my game/run"
entry two game.desktop 'Name=Game' "Exec=\"$work/my game/run\" --level %u" "Icon=$work/game.png" 'Categories=Game;'
entry two gone.desktop 'Name=Gone' 'Exec=/no/such/program'
entry two sub/nested.desktop 'Name=Nested' 'Exec=true'
entry two tools.desktop 'Name=Tools' 'Name[zh_CN]=工具' 'Name[de]=Werkzeuge' 'Exec=true -x' 'Categories=Development;'
printf '[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.com/\n' > "$work/two/applications/link.desktop"

# One of them is in the store already: the tools, by target and arguments.
add='{"className":"DB","fnName":"addItem","param":"{\"name\":\"Tools\",\"webpage\":\"0\",\"route\":\"/usr/bin/\",\"exec\":\"true\",\"param\":\"-x\",\"className\":\"本地游戏\",\"icon\":\"1\"}"}'
"$call" --dir "$work/store" "$add" >/dev/null

listed=$(env XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/one:$work/two" XDG_CURRENT_DESKTOP=GNOME LANG=en_US.UTF-8 \
  "$call" --dir "$work/store" '{"className":"Runtime","fnName":"listInstalled"}' | python3 -c '
import json, sys
reply = json.load(sys.stdin)["data"]
print(reply["count"])
for p in reply["programs"]:
    print("|".join([p["name"], p["group"], p["target"], p["arguments"], p["stored"], p["path"].split("/applications/")[1]]))')
check "exactly the programs this desktop shows" "5
Game|Game|$work/my game/run|--level|0|game.desktop
Mine||/usr/bin/true|--mine|0|shadowed.desktop
Nested||/usr/bin/true||0|sub/nested.desktop
工具|Development|/usr/bin/true|-x|1|tools.desktop
编辑器|Utility|/usr/bin/true||0|editor.desktop" "$listed"
exit $fail
