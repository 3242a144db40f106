#!/usr/bin/env bash
# Request texts no page of ours sends, through the real page's $call on the WebKitGTK host:
# every one is answered with the reply envelope, the program stays up, and the store passes
# SQLite's integrity check holding exactly the items that were acknowledged.
# Usage: bad_input_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
start_program "$work" "$(dirname "$0")/bad_input_test.js"
waitfor "$out" 'REPORT done' 60
alive=$(kill -0 "$program" 2>/dev/null && echo up || echo gone)
stop "$program"

rows=$(count "$out" row)
check "every row answered" "20" "$rows"
check "every answer is the envelope" "" "$(grep 'REPORT row ' "$out" | grep -v ': envelope$')"
check "the program stays up and answers" "up 4" "$alive $(report "$out" after)"
db="$work/prog/Bin/Data.db"
check "integrity" "ok" "$(sqlite3 "$db" 'pragma integrity_check')"
check "exactly the acknowledged items are stored" "$(report "$out" acknowledged)" \
  "$(sqlite3 "$db" 'select count(*) from itemList')"
check "texts stored as typed" "')-;
</script><script>alert(1)</script>
C:\\dir\\
plain item
say \"hi\" it's
x'); DROP TABLE itemList; --" \
  "$(sqlite3 "$db" "select name from itemList where name not like 'lone%' and name not like 'nul%' order by name")"
exit $fail
