#!/usr/bin/env bash
# Records the page calls of a user's session in the shipped page on the WebKitGTK host
# (record_session.js) into page_session.txt beside this script: the request stream the
# corpus test replays. Run again when the page changes what it sends.
# Usage: tests/corpus/record.sh   (after a linux build; starts its own X display)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
stage=$here/../../build/linux/stage
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$stage" "$work/prog"
rm -rf "$work/prog/Bin" "$work/prog/Cef3-Library/Data" "$work/prog/Cef3-Library/Cache"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
session() {
  XDG_RUNTIME_DIR="$work/runtime" VANTRELL_CALL_RECORD="$work/calls.txt" \
    VANTRELL_WEBKIT_TEST_SCRIPT="$here/record_session.js" "$work/prog/Vantrell" > "$work/out" 2>&1 &
  local program=$!
  for _ in $(seq 150); do grep -q 'REPORT done' "$work/out" 2>/dev/null && break; sleep 0.2; done
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null || true
}
xvfb-run -a -s "-screen 0 1366x768x24" bash -c "$(declare -f session); $(declare -p work here); session"
grep -q 'REPORT done' "$work/out" || { cat "$work/out"; echo "record: the session did not finish" >&2; exit 1; }
grep 'REPORT' "$work/out"
cp "$work/calls.txt" "$here/page_session.txt"
echo "record: $(wc -l < "$here/page_session.txt") calls in $here/page_session.txt"
