#!/usr/bin/env bash
# Records the page calls of a user's session in the shipped page on the WebKitGTK host
# (record_session.js) into page_session.txt beside this script: the request stream the
# corpus test replays. Run again when the page changes what it sends.
# Usage: tests/corpus/record.sh   (after a linux build; starts its own X display)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
stage=$here/../../build/linux/stage
. "$here/../checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fresh_program "$work" "$stage"
script=$(page_script "$work" "$here/record_session.js")
session() {
  XDG_RUNTIME_DIR="$work/runtime" VANTRELL_CALL_RECORD="$work/calls.txt" \
    VANTRELL_WEBKIT_TEST_SCRIPT="$script" "$work/prog/Vantrell" > "$work/out" 2>&1 &
  local program=$!
  waitfor "$work/out" 'REPORT done'
  stop "$program"
}
own_display bash -c "$(declare -p work script checks_dir); . \"\$checks_dir/checks.sh\"; $(declare -f session); session"
grep -q 'REPORT done' "$work/out" || { cat "$work/out"; echo "record: the session did not finish" >&2; exit 1; }
grep 'REPORT' "$work/out"
cp "$work/calls.txt" "$here/page_session.txt"
echo "record: $(wc -l < "$here/page_session.txt") calls in $here/page_session.txt"
