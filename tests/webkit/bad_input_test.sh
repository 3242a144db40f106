#!/usr/bin/env bash
# Request texts no page of ours sends, through the real page's $call on the WebKitGTK host:
# every one is answered with the reply envelope, the program stays up, and the store passes
# SQLite's integrity check holding exactly the items that were acknowledged.
# Usage: bad_input_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
rm -rf "$work" && mkdir -p "$work" && cp -r "$stage" "$work/prog"
rm -rf "$work/prog/Bin" "$work/prog/Cef3-Library/Data" "$work/prog/Cef3-Library/Cache"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
out="$work/stdout"
XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$(dirname "$0")/bad_input_test.js" \
  "$work/prog/Vantrell" > "$out" 2>&1 &
program=$!
for _ in $(seq 300); do grep -q 'REPORT done' "$out" 2>/dev/null && break; sleep 0.2; done
alive=$(kill -0 "$program" 2>/dev/null && echo up || echo gone)
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null

rows=$(grep -c 'REPORT row ' "$out")
check "every row answered" "20" "$rows"
check "every answer is the envelope" "" "$(grep 'REPORT row ' "$out" | grep -v ': envelope$')"
check "the program stays up and answers" "up 4" "$alive $(sed -n 's/.*REPORT after //p' "$out")"
db="$work/prog/Bin/Data.db"
check "integrity" "ok" "$(sqlite3 "$db" 'pragma integrity_check')"
check "exactly the acknowledged items are stored" "$(sed -n 's/.*REPORT acknowledged //p' "$out")" \
  "$(sqlite3 "$db" 'select count(*) from itemList')"
check "texts stored as typed" "')-;
</script><script>alert(1)</script>
C:\\dir\\
plain item
say \"hi\" it's
x'); DROP TABLE itemList; --" \
  "$(sqlite3 "$db" "select name from itemList where name not like 'lone%' and name not like 'nul%' order by name")"
exit $fail
