#!/usr/bin/env bash
# The cookie file across a restart (linux): one vantrell-call run receives a lasting cookie
# and a session cookie; the next run sends only the lasting one. The file is private (0600).
# Run through with_server.sh. Usage: cookie_restart_test.sh VANTRELL_CALL WORKDIR
set -u
call=$1
dir=$2
mkdir -p "$dir"
request() {
  local param="{\\\"url\\\":\\\"http://127.0.0.1:$VANTRELL_TEST_HTTP_PORT$1\\\"}"
  "$call" --dir "$dir" "{\"className\":\"Network\",\"fnName\":\"request\",\"param\":\"$param\"}" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["data"])'
}
fail() { echo "FAIL: $*"; exit 1; }

[ "$(request '/cookies/keep?v=42')" = kept ] || fail "first run"
file=$XDG_DATA_HOME/vantrell/cookies.txt
[ "$(stat -c %a "$file")" = 600 ] || fail "cookie file mode $(stat -c %a "$file")"
[ "$(stat -c %a "$(dirname "$file")")" = 700 ] || fail "cookie folder mode"
sent=$(request /cookies/show)
[ "$sent" = "keep=42" ] || fail "second run sent '$sent'"
echo "second run sent: $sent"
