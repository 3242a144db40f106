#!/usr/bin/env bash
# The shipped program on the WebKitGTK host: process start to page loaded (median of 20
# starts), the mean $call round trip from the page (2,000 calls of a class that does nothing
# and of DB getMenuList), and the PSS of the program and of each process it started, once the
# page has loaded. Given two stage folders, starts alternate between them so that both are
# measured in one run under the same conditions.
# Usage: bench/page_bench.sh [STAGEDIR [STAGEDIR2]]   (needs a display; run under xvfb-run otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/checks.sh"
stages=("${@:-build/linux/stage}")
runs=${PAGE_BENCH_RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$(page_script "$work" "$here/page_bench.js")

descendants() {  # every process below $1, from /proc's parent links
  local kids
  kids=$(awk -v p="$1" '$4==p{print $1}' /proc/[0-9]*/stat 2>/dev/null)
  for k in $kids; do echo "$k"; descendants "$k"; done
}

for s in "${!stages[@]}"; do
  cp -r "${stages[$s]}" "$work/prog$s"
  rm -rf "$work/prog$s/Bin"
  mkdir -p "$work/runtime$s" && chmod 700 "$work/runtime$s"
  : > "$work/starts$s"
done
# The program's output is read as it comes, with blocking reads: a loop that polled its log
# would take a good part of a core, which on a small machine is the program's own start-up time.
for i in $(seq "$runs"); do
  for s in "${!stages[@]}"; do
    t0=${EPOCHREALTIME/./}
    exec 3< <(XDG_RUNTIME_DIR="$work/runtime$s" VANTRELL_WEBKIT_TEST_SCRIPT="$script" \
              exec "$work/prog$s/Vantrell" 2>&1)
    pid=$!
    out="$work/out$s"
    : > "$out"
    loaded=0
    while IFS= read -r line <&3; do
      echo "$line" >> "$out"
      case $line in
        *'BENCH loaded'*) t1=${EPOCHREALTIME/./}; loaded=1
                          echo $(( (t1 - t0) / 1000 )) >> "$work/starts$s" ;;
        *'BENCH done'*) break ;;
      esac
    done
    [ "$loaded" = 1 ] || { echo "${stages[$s]}: the page never loaded" >&2; cat "$out" >&2; exit 1; }
    if [ "$i" = "$runs" ]; then
      echo "== ${stages[$s]}"
      sed -n 's/.*BENCH nothing-mean-ms \(.*\)/$call round trip, class that does nothing, mean of 2000: \1 ms/p;
              s/.*BENCH menulist-mean-ms \(.*\)/$call round trip, DB getMenuList, mean of 2000: \1 ms/p' "$out"
      total=0
      for p in $pid $(descendants "$pid"); do
        [ -r "/proc/$p/smaps_rollup" ] || continue
        name=$(tr '\0' ' ' < "/proc/$p/cmdline" | cut -c1-50)
        kb=$(awk '/^Pss:/{print $2}' "/proc/$p/smaps_rollup")
        total=$((total + kb))
        printf '  PSS %7d kB  %s\n' "$kb" "$name"
      done
      printf '  PSS %7d kB  all processes\n' "$total"
      sort -n "$work/starts$s" | awk '{a[NR]=$1} END{m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2;
        printf "start to page loaded, median of %d: %d ms (min %d, max %d)\n", NR, m, a[1], a[NR]}'
    fi
    # The next start waits until this run's processes are gone: WebKit's own end a little
    # after the program, and their teardown would otherwise overlap the next start.
    children=$(descendants "$pid")
    stop "$pid"
    exec 3<&-
    for c in $children; do while [ -e "/proc/$c" ]; do sleep 0.02; done; done
  done
done
