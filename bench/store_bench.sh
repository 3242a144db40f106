#!/usr/bin/env bash
# getItemList through vantrell-call (a whole program run) against the sqlite3 shell's -json
# output of the same table, for 1,000 and 10,000 items. Medians of 5 runs, in ms.
# Usage: bench/store_bench.sh [path to vantrell-call]
set -eu
call=${1:-build/linux/stage/vantrell-call}
work=$(mktemp -d)
median() { sort -n | sed -n 3p; }
time_ms() { local s e; s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
for n in 1000 10000; do
  rm -rf "$work/p" && mkdir -p "$work/p"
  "$call" --dir "$work/p" '{"className":"DB","fnName":"getMenuList"}' >/dev/null
  sqlite3 "$work/p/Bin/Data.db" "with recursive c(i) as (select 0 union all select i+1 from c where i < $n - 1)
    insert into itemList(name,param,route,exec,className,execNum,icon,webpage)
    select 'Item ' || i || ' 名字', '-x', '/home/user/apps/' || i, 'run.sh', '本地游戏', '0', i + 1, '假' from c"
  ours=$(for _ in 1 2 3 4 5; do time_ms "$call" --dir "$work/p" '{"className":"DB","fnName":"getItemList"}'; done | median)
  shell=$(for _ in 1 2 3 4 5; do time_ms sqlite3 -json "$work/p/Bin/Data.db" 'select * from itemList'; done | median)
  echo "$n items: vantrell-call ${ours} ms, sqlite3 -json ${shell} ms, ratio $(awk "BEGIN{printf \"%.1f\", $ours / ($shell > 0 ? $shell : 1)}")"
done
rm -rf "$work"
