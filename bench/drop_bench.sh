#!/usr/bin/env bash
# A dropped file, from the drop to the page's callback: the program with the test host,
# 20 drops of a program and 20 of a shortcut, each timed by the host from the navigation it
# starts to the program's answer (the callback has run in the main frame by then). Prints the
# medians and the spread in milliseconds.
# Usage: bench/drop_bench.sh [TESTSTAGEDIR]   (needs a display; run under xvfb-run otherwise)
set -u
stage=${1:-build/linux/teststage}
work=$(mktemp -d)
cp -r "$stage" "$work/prog"
mkdir -p "$work/runtime" "$work/drops" && chmod 700 "$work/runtime"
cp /bin/true "$work/drops/Tool"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Editor' 'Exec=true -n %f' 'Icon=text-x-generic' \
  > "$work/drops/Editor.desktop"
{
  echo 'call {"className":"Drag","fnName":"registerCallback","param":"{\"callback\":\"onDrop\"}"}'
  for _ in $(seq 20); do echo "drop $work/drops/Tool"; done
  echo "log shortcuts"
  for _ in $(seq 20); do echo "drop $work/drops/Editor.desktop"; done
  echo 'call {"className":"Window","fnName":"close"}'
} > "$work/steps"
VANTRELL_TESTHOST_LOG="$work/log" VANTRELL_TESTHOST_SCRIPT="$work/steps" XDG_RUNTIME_DIR="$work/runtime" \
  "$work/prog/Vantrell" >/dev/null 2>&1
summary() {  # label, microseconds one per line
  sort -n | awk -v label="$1" '{v[NR]=$1} END {
    if (NR == 0) { print label ": no drops measured"; exit 1 }
    m = NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2
    printf "%-22s median %.2f ms  (min %.2f, max %.2f, %d drops)\n", label, m/1000, v[1]/1000, v[NR]/1000, NR }'
}
sed -n '1,/^shortcuts$/s/^drop took //p' "$work/log" | summary "program drop:"
sed -n '/^shortcuts$/,$s/^drop took //p' "$work/log" | summary ".desktop drop:"
echo "callbacks run: $(grep -c '^elibExecuteJavaScript ' "$work/log")"
rm -rf "$work"
