#!/usr/bin/env bash
# Find by typing in the shipped program on the WebKitGTK host, with an empty store and with
# 1,000 and 10,000 items (mixed Chinese and Latin names, half of them with icon files, 50
# aliases and 300 learned picks; SEARCH_BENCH_COUNTS names other counts): start
# to page loaded, and per keystroke of a fixed query list (search_bench.js) the input
# handler's own work and the time until the results are on screen. Beside each WebKit figure
# the same page in Debian's Chromium, the engine of the Windows host (chromium_search.js: the
# page as the Chromium tests show it, $call answered by the program's dispatcher). Each figure
# is the median over ROUNDS starts (3 unless SEARCH_BENCH_ROUNDS says otherwise). Given two
# stage folders (say, before and after a change), their runs alternate, so both are measured
# in one run.
# Usage: bench/search_bench.sh [STAGEDIR [STAGEDIR2]]   (needs a display; run under xvfb-run otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/checks.sh"
stages=("${@:-build/linux/stage}")
rounds=${SEARCH_BENCH_ROUNDS:-3}
limit=${SEARCH_BENCH_LIMIT:-120}  # seconds one start may take before it counts as unfinished
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$(page_script "$work" "$here/search_bench.js")

descendants() {
  local kids
  kids=$(awk -v p="$1" '$4==p{print $1}' /proc/[0-9]*/stat 2>/dev/null)
  for k in $kids; do echo "$k"; descendants "$k"; done
}

# A program folder of stage $1 holding $2 items, in $3.
prepare() {
  local stage=$1 count=$2 dir=$3
  rm -rf "$dir" && cp -r "$stage" "$dir"
  rm -rf "$dir/Bin" "$dir/Cef3-Library/Data" "$dir/Cef3-Library/Cache"
  "$dir/vantrell-call" --dir "$dir" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
  [ "$count" -gt 0 ] || return 0
  sqlite3 "$dir/Bin/Data.db" "
    insert into itemList (name, param, route, exec, className, execNum, icon, webpage)
      with recursive n(i) as (select 1 union all select i + 1 from n where i < $count)
      select (case i % 10 when 0 then '微信' when 1 then '重庆银行' when 2 then 'Visual Studio Code'
                when 3 then '记事本' when 4 then 'Google Chrome' when 5 then '网易云音乐' when 6 then 'Tool'
                when 7 then '计算器' when 8 then '文档编辑器' else 'Écran' end) || ' ' || i,
             '', '/usr/bin/', 'true', '本地游戏', cast(i % 7 as text), cast(i as text), '假' from n;"
  # What find by typing has learned by then: 50 aliases and 300 picks over a few queries.
  sqlite3 "$dir/Bin/Data.db" "
    insert into itemAlias (name, alias) select name, 'a' || id from itemList where id % ($count / 50 + 1) = 0 limit 50;
    insert into learnedPick (query, name, time)
      select substr('wxtove', (id % 5) + 1, 1 + id % 2), name, 1797000000000 - id * 60000 from itemList
      where id % ($count / 300 + 1) = 0 limit 300;"
  local i
  for ((i = 2; i <= count; i += 2)); do cp "$dir/App/img/logo.png" "$dir/App/icons/icon-$i.png"; done
}

# One start of program folder $1: "load-ms handler-ms painted-ms", or "-" for what did not
# finish; each keystroke's figures are added to file $2.
measure() {
  local dir=$1 keys=$2 out=$work/out t0 t1 pid loaded=- line children
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  : > "$out"
  t0=${EPOCHREALTIME/./}
  exec 3< <(XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$script" \
            timeout "$limit" "$dir/Vantrell" 2>&1)
  pid=$!
  while IFS= read -r line <&3; do
    echo "$line" >> "$out"
    case $line in
      *'BENCH loaded'*) t1=${EPOCHREALTIME/./}; loaded=$(( (t1 - t0) / 1000 )) ;;
      *'BENCH done'*) break ;;
    esac
  done
  children=$(descendants "$pid")
  stop "$pid"
  exec 3<&-
  for c in $children; do kill "$c" 2>/dev/null; while [ -e "/proc/$c" ]; do sleep 0.02; done; done
  sed -n 's/.*BENCH keys //p' "$out" | head -n 1 >> "$keys"
  echo "$loaded $(sed -n 's/.*BENCH handler-median-ms //p' "$out" | head -n 1 | grep . || echo -)" \
       "$(sed -n 's/.*BENCH painted-median-ms //p' "$out" | head -n 1 | grep . || echo -)"
}

median() { tr ' ' '\n' | grep -v '^-$' | sort -n | awk '{a[NR]=$1} END{if(!NR){print "-"; exit}
  m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; print m}'; }

# One start of program folder $1 in Chromium, figures as measure's.
measure_chromium() {
  local lines
  lines=$(node "$here/chromium_search.js" "$1" 2>/dev/null)
  echo "$lines" | sed -n 's/^BENCH keys //p' | head -n 1 >> "$2"
  echo "$lines" | tail -n 1 | grep . || echo "- - -"
}

# The worst keystroke of file $1 (one line of keystroke figures a start): each keystroke's
# median over the starts, then the three highest of those, with the keystroke ('' is clearing
# the box).
worst() {
  python3 - "$1" <<'PY'
import json, statistics, sys
runs = [json.loads(l) for l in open(sys.argv[1], encoding='utf-8') if l.strip()]
if not runs:
    print('worst keystroke: -'); sys.exit()
keys = [k for k, _, _ in runs[0]]
med = lambda i, c: statistics.median(r[i][c] for r in runs if len(r) > i)
h = sorted(range(len(keys)), key=lambda i: -med(i, 1))[:3]
p = sorted(range(len(keys)), key=lambda i: -med(i, 2))[:3]
print("worst keystrokes: handler %s; to screen %s" % (
    ', '.join("%.1f ms ('%s')" % (med(i, 1), keys[i]) for i in h),
    ', '.join("%.1f ms ('%s')" % (med(i, 2), keys[i]) for i in p)))
PY
}

printf '%-32s %6s        %-8s %9s %9s %10s\n' stage items engine loaded handler 'to screen'
for count in ${SEARCH_BENCH_COUNTS:-0 1000 10000}; do
  for s in "${!stages[@]}"; do
    prepare "${stages[$s]}" "$count" "$work/prog$s"
    : > "$work/figures$s"
    : > "$work/chromium$s"
    : > "$work/figures$s.keys"
    : > "$work/chromium$s.keys"
  done
  for _ in $(seq "$rounds"); do
    for s in "${!stages[@]}"; do
      measure "$work/prog$s" "$work/figures$s.keys" >> "$work/figures$s"
      measure_chromium "$work/prog$s" "$work/chromium$s.keys" >> "$work/chromium$s"
    done
  done
  for s in "${!stages[@]}"; do
    for engine in WebKit Chromium; do
      f=$work/figures$s
      [ "$engine" = Chromium ] && f=$work/chromium$s
      printf '%-32s %6s items: %-8s %6s ms %6s ms %7s ms   %s\n' "${stages[$s]}" "$count" "$engine" \
        "$(cut -d' ' -f1 "$f" | xargs | median)" "$(cut -d' ' -f2 "$f" | xargs | median)" \
        "$(cut -d' ' -f3 "$f" | xargs | median)" "$(worst "$f.keys")"
    done
  done
done
echo "(medians of $rounds starts; loaded: start to page loaded; handler: the input handler's work per keystroke;"
echo " to screen: keystroke to the second frame after it)"
