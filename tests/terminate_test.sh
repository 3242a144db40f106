#!/usr/bin/env bash
# The store survives a Windows program ended by TerminateProcess at random moments (see
# terminate_runner.cpp): afterwards it passes SQLite's integrity check and holds every item
# whose reply was printed.
# Usage: terminate_test.sh WORKDIR RUNS EMULATOR RUNNER CALL_EXE
set -u
work=$1 runs=$2; shift 2
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/out" "$work/program"
# To a file: Wine's own processes may keep a pipe open long after the runner ends.
"$1" "$2" "$3" "$work/program" "$work/out" "$runs" > "$work/summary" 2>&1
summary=$(tr -d '\r' < "$work/summary")
echo "$summary"
kills=$(sed -n 's/.*killed while running \([0-9]*\),.*/\1/p' <<< "$summary")
acknowledged=$(sed -n 's/.*acknowledged \([0-9]*\)$/\1/p' <<< "$summary")
[ "${kills:-0}" -ge 50 ] || { echo "FAIL fewer than 50 runs were ended while running"; fail=1; }
[ "${acknowledged:-0}" -ge 1 ] || { echo "FAIL no run finished"; fail=1; }
db="$work/program/Bin/Data.db"
check "integrity" "ok" "$(sqlite3 "$db" 'pragma integrity_check')"
sqlite3 "$db" 'select name from itemList' | sort > "$work/stored"
check "every acknowledged item is stored" "" "$(tr -d '\r' < "$work/out/acknowledged" | sort | comm -23 - "$work/stored")"
exit $fail
