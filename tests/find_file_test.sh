#!/usr/bin/env bash
# Runtime findFile asks the file manager to show the item's file: on a private session bus a
# stand-in file manager records the address it is asked for.
# Usage: find_file_test.sh WORKDIR VANTRELL_CALL FILE_MANAGER_STUB
set -u
work=$1 call=$2 stub=$3
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/items/a folder"
touch "$work/items/a folder/记事 本.txt"
add='{"className":"DB","fnName":"addItem","param":"{\"name\":\"notes\",\"webpage\":\"0\",\"route\":\"'"$work"'/items/a folder\",\"exec\":\"记事 本.txt\",\"className\":\"本地游戏\",\"icon\":\"0\"}"}'
"$call" --dir "$work" "$add" >/dev/null
dbus-run-session -- bash -c "$(declare -f waitbus)"'
  "$1" "$2/shown" & stub=$!
  waitbus org.freedesktop.FileManager1
  "$3" --dir "$2" "{\"className\":\"Runtime\",\"fnName\":\"findFile\",\"param\":\"{\\\"name\\\":\\\"notes\\\"}\"}" >/dev/null
  kill $stub' session "$stub" "$work" "$call"
# The folder and the file joined by one separator, percent-encoded as a file address is.
check "the file manager is asked for the item's file" \
  "file://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1]))' "$work/items/a folder/记事 本.txt")" \
  "$(cat "$work/shown" 2>/dev/null)"
exit $fail
