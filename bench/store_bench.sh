#!/usr/bin/env bash
# getItemList through vantrell-call (a whole program run) against the sqlite3 shell's -json
# output of the same table, for 1,000, 10,000 and 100,000 items. Medians of 5 runs, in ms.
# Several programs (a build from before a change and one from after, say) are timed in the
# same run on the same tables, and their replies compared.
# Usage: bench/store_bench.sh [vantrell-call ...]     (SIZES="1000 10000" to choose sizes)
set -eu
[ $# -gt 0 ] || set -- build/linux/stage/vantrell-call
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
median() { sort -n | sed -n 3p; }
time_ms() { local s e; s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
for n in ${SIZES:-1000 10000 100000}; do
  rm -rf "$work/p" && mkdir -p "$work/p"
  "$1" --dir "$work/p" '{"className":"DB","fnName":"getMenuList"}' >/dev/null
  sqlite3 "$work/p/Bin/Data.db" "with recursive c(i) as (select 0 union all select i+1 from c where i < $n - 1)
    insert into itemList(name,param,route,exec,className,execNum,icon,webpage)
    select 'Item ' || i || ' 名字', '-x', '/home/user/apps/' || i, 'run.sh', '本地游戏', '0', i + 1, '假' from c"
  shell=$(for _ in 1 2 3 4 5; do time_ms sqlite3 -json "$work/p/Bin/Data.db" 'select * from itemList'; done | median)
  echo "$n items: sqlite3 -json ${shell} ms"
  first=
  for call in "$@"; do
    ours=$(for _ in 1 2 3 4 5; do time_ms "$call" --dir "$work/p" '{"className":"DB","fnName":"getItemList"}'; done | median)
    "$call" --dir "$work/p" '{"className":"DB","fnName":"getItemList"}' >"$work/reply"
    same=
    if [ -n "$first" ]; then cmp -s "$first" "$work/reply" && same=", reply same as the first" || same=", reply DIFFERS from the first"; fi
    [ -n "$first" ] || { first=$work/first; cp "$work/reply" "$first"; }
    echo "  $call: ${ours} ms, ratio $(awk "BEGIN{printf \"%.1f\", $ours / ($shell > 0 ? $shell : 1)}")$same"
  done
done
