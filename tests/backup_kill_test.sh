#!/usr/bin/env bash
# An import killed at any moment: Backup import (replace) runs again and again on a store of
# 300 items of its own, each run killed (SIGKILL) at a random moment within about the time
# one run takes. After each, the store passes SQLite's integrity check and holds the old items
# or the backup's, never some of each.
# Usage: backup_kill_test.sh WORKDIR COMMAND...   (COMMAND runs vantrell-call, maybe under Wine)
set -u
work=$1; shift
. "$(dirname "$0")/checks.sh"
if [ "$#" -gt 1 ]; then runs=${KILL_RUNS:-40} min_ms=10; else runs=${KILL_RUNS:-200} min_ms=0; fi
rm -rf "$work" && mkdir -p "$work/old" "$work/new"
work=$(cd "$work" && pwd)
list='{"className":"DB","fnName":"getMenuList"}'
# Two stores of 300 items each, made by the program and filled with the sqlite3 shell.
for side in old new; do
  "$@" --dir "$work/$side" "$list" > /dev/null 2>&1
  sqlite3 "$work/$side/Bin/Data.db" "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300)
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage)
    select '$side 项目 ' || i, '', '/r/', '$side' || i, '本地游戏', '0', i, '假' from n"
done
backup="$work/new.vantrell-backup"
out=$("$@" --dir "$work/new" '{"className":"Backup","fnName":"export","param":"{\"path\":\"'"$backup"'\"}"}' 2>/dev/null)
check "the backup is written" "1" "$(grep -c 'u006F\\u006B' <<< "$out")"
cp "$work/old/Bin/Data.db" "$work/old.db"
names() { sqlite3 "$1" 'select group_concat(name, ",") from (select name from itemList order by name)'; }
old_names=$(names "$work/old.db")
new_names=$(names "$work/new/Bin/Data.db")

import='{"className":"Backup","fnName":"import","param":"{\"path\":\"'"$backup"'\",\"mode\":\"replace\"}"}'
t0=$(date +%s%N)
"$@" --dir "$work/old" "$import" > /dev/null 2>&1
one_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
check "an import unkilled brings the backup's items" "$new_names" "$(names "$work/old/Bin/Data.db")"
spread_ms=$((one_ms + 10))

kills=0 olds=0 news=0 mixed=0 damaged=0
for i in $(seq "$runs"); do
  rm -f "$work/old/Bin/Data.db-journal"
  cp "$work/old.db" "$work/old/Bin/Data.db"
  "$@" --dir "$work/old" "$import" > "$work/out" 2>/dev/null &
  pid=$!
  ms=$((min_ms + RANDOM % (spread_ms + 1)))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep -q 'data":{' "$work/out" || kills=$((kills + 1))
  # The next connection finds what a killed run left (a hot journal) and puts it right.
  [ "$(sqlite3 "$work/old/Bin/Data.db" 'pragma integrity_check')" = ok ] || damaged=$((damaged + 1))
  now=$(names "$work/old/Bin/Data.db")
  if [ "$now" = "$old_names" ]; then olds=$((olds + 1)); elif [ "$now" = "$new_names" ]; then news=$((news + 1)); else mixed=$((mixed + 1)); fi
done
echo "runs $runs (one run ${one_ms} ms, kills within ${min_ms}-$((min_ms + spread_ms)) ms): killed while running $kills, old store $olds, backup's $news"
[ "$kills" -ge $((runs / 4)) ] || { echo "FAIL fewer than a quarter of the runs were killed while running"; fail=1; }
[ "$news" -ge 1 ] || { echo "FAIL no import finished"; fail=1; }
check "stores damaged" 0 "$damaged"
check "stores holding some of each" 0 "$mixed"
exit $fail
