#!/usr/bin/env bash
# The installed programs on linux, as Programs listInstalled answers them through vantrell-call:
# the desktop entries of a test desktop (desktop_entries.sh). Exactly the programs a user of
# this desktop would see are listed, with their Chinese names, groups, targets and arguments;
# one whose target and arguments are stored already is marked.
# Usage: installed_test.sh WORKDIR VANTRELL_CALL
set -u
work=$1 call=$2
. "$(dirname "$0")/checks.sh"
. "$(dirname "$0")/desktop_entries.sh"
rm -rf "$work" && mkdir -p "$work/store"
desktop_entries "$work"

# One of them is in the store already: the tools, by target and arguments.
add='{"className":"DB","fnName":"addItem","param":"{\"name\":\"Tools\",\"webpage\":\"0\",\"route\":\"/usr/bin/\",\"exec\":\"true\",\"param\":\"-x\",\"className\":\"本地游戏\",\"icon\":\"1\"}"}'
"$call" --dir "$work/store" "$add" >/dev/null

listed=$(env XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/one:$work/two" XDG_CURRENT_DESKTOP=GNOME LANG=en_US.UTF-8 \
  "$call" --dir "$work/store" '{"className":"Programs","fnName":"listInstalled"}' | python3 -c '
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
