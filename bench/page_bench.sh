#!/usr/bin/env bash
# The shipped program on the WebKitGTK host: process start to page loaded (median of 10
# starts), the $call round trip from the page (1,000 DB getMenuList calls, median), and the
# memory of the program and of WebKit's processes once the page has loaded.
# Usage: bench/page_bench.sh [STAGEDIR]   (needs a display; run under xvfb-run otherwise)
set -u
stage=${1:-build/linux/stage}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cp -r "$stage" "$work/prog"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
starts=()
for i in $(seq 10); do
  rm -f "$work/out"
  t0=$(date +%s%N)
  XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$here/page_bench.js" "$work/prog/Vantrell" > "$work/out" 2>&1 &
  pid=$!
  until grep -q 'BENCH loaded' "$work/out" 2>/dev/null; do sleep 0.005; done
  t1=$(date +%s%N)
  starts+=($(( (t1 - t0) / 1000000 )))
  until grep -q 'BENCH done' "$work/out" 2>/dev/null; do sleep 0.05; done
  if [ "$i" = 10 ]; then
    sed -n 's/.*BENCH call-median-ms/$call round trip, median ms:/p' "$work/out"
    for p in $pid $(pgrep -f WebKit | tr '\n' ' '); do
      [ -r "/proc/$p/smaps_rollup" ] || continue
      name=$(tr '\0' ' ' < "/proc/$p/cmdline" | cut -c1-60)
      awk -v n="$name" '/^Rss:/{r=$2} /^Pss:/{p=$2} END{printf "  %-60s RSS %6d kB  PSS %6d kB\n", n, r, p}' "/proc/$p/smaps_rollup"
    done
  fi
  kill "$pid"; wait "$pid" 2>/dev/null
done
printf '%s\n' "${starts[@]}" | sort -n | awk '{a[NR]=$1} END{printf "start to page loaded, median of %d: %d ms (min %d, max %d)\n", NR, (a[5]+a[6])/2, a[1], a[NR]}'
rm -rf "$work"
