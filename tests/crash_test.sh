#!/usr/bin/env bash
# The store survives a program killed at any moment: addItem runs again and again, each run
# killed (SIGKILL) at a random moment within about the time one run takes. Afterwards the store passes
# SQLite's integrity check and holds every item whose reply was printed.
# Usage: crash_test.sh WORKDIR COMMAND...   (COMMAND runs vantrell-call, maybe under Wine)
set -u
work=$1; shift
. "$(dirname "$0")/checks.sh"
if [ "$#" -gt 1 ]; then  # under Wine a start takes from tens to hundreds of milliseconds
  runs=${CRASH_RUNS:-200} min_ms=10 spread_ms=40
else
  runs=${CRASH_RUNS:-1000} min_ms=0 spread_ms=60
fi
rm -rf "$work" && mkdir -p "$work/out"
dir="$work/program"
mkdir -p "$dir"
# Kills must land both before and after a run's end whatever the machine's speed: the moments
# spread over one and a half times what one whole run takes here, when that is longer (most
# land while it runs, the rest after it has ended).
# The first two runs make the store and the day's automatic backup, which later runs never
# do; of the next three, the middle time is one run's.
"$@" --dir "$dir" '{"className":"DB","fnName":"getMenuList"}' > /dev/null 2>&1
"$@" --dir "$dir" '{"className":"DB","fnName":"getMenuList"}' > /dev/null 2>&1
one_ms=$(for _ in 1 2 3; do
  t0=$(date +%s%N)
  "$@" --dir "$dir" '{"className":"DB","fnName":"getMenuList"}' > /dev/null 2>&1
  echo $(( ($(date +%s%N) - t0) / 1000000 ))
done | sort -n | sed -n 2p)
[ $((3 * one_ms / 2)) -gt "$spread_ms" ] && spread_ms=$((3 * one_ms / 2))

# Runs go on past RUNS, up to three times as many, until 50 were killed while running: how
# many land before a run's end depends on how that machine's starts vary.
kills=0 i=0
: > "$work/acknowledged"
while [ "$i" -lt "$runs" ] || { [ "$kills" -lt 50 ] && [ "$i" -lt $((3 * runs)) ]; }; do
  i=$((i + 1))
  add='{"className":"DB","fnName":"addItem","param":"{\"name\":\"item'$i'\",\"webpage\":\"0\",\"route\":\"/r/\",\"exec\":\"e'$i'\",\"className\":\"本地游戏\",\"icon\":\"0\"}"}'
  "$@" --dir "$dir" "$add" > "$work/out/$i" 2>/dev/null &
  pid=$!
  ms=$((min_ms + RANDOM % (spread_ms + 1)))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Killed while running: it printed no reply (a finished process only printed it).
  if grep -q 'u006F' "$work/out/$i"; then echo "item$i" >> "$work/acknowledged"; else kills=$((kills + 1)); fi
done
acknowledged=$(wc -l < "$work/acknowledged")
echo "runs $i (one run ${one_ms} ms, kills within ${min_ms}-$((min_ms + spread_ms)) ms), killed while running $kills, acknowledged $acknowledged"
[ "$kills" -ge 50 ] || { echo "FAIL fewer than 50 runs were killed while running"; fail=1; }
[ "$acknowledged" -ge 1 ] || { echo "FAIL no run finished"; fail=1; }
check "integrity" "ok" "$(sqlite3 "$dir/Bin/Data.db" 'pragma integrity_check')"
sqlite3 "$dir/Bin/Data.db" 'select name from itemList' | sort > "$work/stored"
check "every acknowledged item is stored" "" "$(sort "$work/acknowledged" | comm -23 - "$work/stored")"
exit $fail
