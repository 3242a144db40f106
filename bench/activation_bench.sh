#!/usr/bin/env bash
# A later start bringing back the running instance's hidden window: from the later start's
# launch to the page seeing its window visible again, and to that start's own exit (median,
# minimum and maximum of 20). On X11 and on Wayland (weston, in a window of the X display),
# each with a session bus: the window is hidden with --hide, which needs the bus. On X11 also
# the hotkey: from the key press (xdotool) to the window painted again, once with the window
# left where it is ("atPointer":"0", as before it followed the pointer) and once placed on the
# pointer's monitor, side by side.
# Usage: bench/activation_bench.sh [STAGEDIR]   (needs an X display; run under xvfb-run otherwise)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/checks.sh"
stage=${1:-build/linux/stage}
runs=${ACTIVATION_BENCH_RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$stage" "$work/prog"
rm -rf "$work/prog/Bin"
program="$work/prog/Vantrell"

if [ -n "${ACTIVATION_BENCH_INNER:-}" ]; then
  out="$work/run.out"
  VANTRELL_WEBKIT_TEST_SCRIPT="$(page_script "$work" "$here/activation_bench.js")" "$program" >"$out" 2>&1 &
  first=$!
  waitfor "$out" 'REPORT ready' 10
  sleep 1  # the page settles
  : > "$work/shown" ; : > "$work/ended"
  for i in $(seq "$runs"); do
    "$program" --hide
    waitcount "$out" hidden "$i" 10 || { echo "not hidden"; break; }
    sleep 0.3
    t0=${EPOCHREALTIME/./}
    "$program"
    t1=${EPOCHREALTIME/./}
    waitcount "$out" visible "$i" 10 || { echo "not shown"; break; }
    shown=$(sed -n 's/.*REPORT visible //p' "$out" | sed -n "${i}p")
    echo $(( shown - t0 / 1000 )) >> "$work/shown"
    echo $(( (t1 - t0) / 1000 )) >> "$work/ended"
  done
  stop "$first"
  stats() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) printf "median %d ms (%d–%d, %d runs)", a[int((NR+1)/2)], a[1], a[NR], NR}'; }
  echo "$ACTIVATION_BENCH_INNER: window shown $(stats "$work/shown"); later start ended $(stats "$work/ended")"
  [ -n "${WAYLAND_DISPLAY:-}" ] && exit 0  # no hotkey of ours there
  # The hotkey, key press to window painted; the window hidden by the hotkey before each run.
  hotkey_runs() {  # atPointer: 0 or 1; the times go to $work/hotkey-$1
    mkdir -p "$work/prog/Bin" && printf '{"atPointer":"%s"}\n' "$1" > "$work/prog/Bin/Settings.json"
    out="$work/hotkey-$1.out"
    : > "$work/hotkey-$1"
    VANTRELL_WEBKIT_TEST_SCRIPT="$(page_script "$work" "$here/activation_bench.js")" "$program" >"$out" 2>&1 &
    local running=$!
    waitfor "$out" 'REPORT ready' 10
    sleep 1
    xdotool mousemove 200 200
    "$program" --hide
    waitcount "$out" hidden 1 10 || echo "not hidden"
    for i in $(seq "$runs"); do
      sleep 0.3
      t0=${EPOCHREALTIME/./}
      xdotool key ctrl+alt+space
      waitcount "$out" painted "$i" 10 || { echo "not shown by the hotkey"; break; }
      painted=$(sed -n 's/.*REPORT painted //p' "$out" | sed -n "${i}p")
      echo $(( painted - t0 / 1000 )) >> "$work/hotkey-$1"
      sleep 0.2
      xdotool key ctrl+alt+space  # in front: hides
      waitcount "$out" hidden $((i + 1)) 10 || { echo "not hidden by the hotkey"; break; }
    done
    stop "$running"
  }
  hotkey_runs 0
  hotkey_runs 1
  echo "$ACTIVATION_BENCH_INNER: hotkey, key press to window painted: left where it was $(stats "$work/hotkey-0"); on the pointer's monitor $(stats "$work/hotkey-1")"
  exit 0
fi

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
ACTIVATION_BENCH_INNER="X11, session bus" dbus-run-session -- "$0" "$stage" 2>/dev/null
weston --backend=x11-backend.so "--width=${SCREEN_SIZE%x*}" "--height=${SCREEN_SIZE#*x}" --socket=wayland-bench --idle-time=0 >/dev/null 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-bench" ] && break; sleep 0.1; done
ACTIVATION_BENCH_INNER="Wayland (weston), session bus" WAYLAND_DISPLAY=wayland-bench GDK_BACKEND=wayland \
  env -u DISPLAY dbus-run-session -- "$0" "$stage" 2>/dev/null
stop "$weston"
