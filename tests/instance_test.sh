#!/usr/bin/env bash
# One instance per user, under a crowd: 20 starts at the same moment leave exactly one
# program running with one window, and every other start ends with 0. On linux also a stale
# instance file (a window id that names no window any more), and the crowd again on a
# session bus of its own, where the instance owns its name and later starts call it.
# Usage: instance_test.sh WORKDIR STAGEDIR PROGRAM [EMULATOR]
set -u
work=$1 stage=$2 program=$3 emulator=${4:-}
. "$(dirname "$0")/checks.sh"
crowd=20
rounds=${INSTANCE_ROUNDS:-$([ -z "$emulator" ] && echo 10 || echo 3)}
dir="$work/program"
export XDG_RUNTIME_DIR="$work/runtime"
# The lock file and the window file alone, unless this run is the one on a bus.
[ -n "${INSTANCE_BUS:-}" ] || unset DBUS_SESSION_BUS_ADDRESS
if [ -z "${INSTANCE_TEST_INNER:-}" ] || [ -n "${INSTANCE_BUS:-}" ]; then
  rm -rf "$work" && mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  cp -r "$stage" "$dir"
fi

body() {
  start() {  # log, script: one start in the background
    VANTRELL_TESTHOST_LOG="$1" VANTRELL_TESTHOST_SCRIPT="$2" timeout 120 $emulator "$dir/$program" >/dev/null 2>&1 &
  }
  windows() { xdotool search --onlyvisible --name '^Vantrell$' 2>/dev/null | wc -l; }

  for round in $(seq "$rounds"); do
    r="$work/round$round" && mkdir -p "$r"
    printf 'waitfile %s\nwait 300\ncall {"className":"Window","fnName":"close"}\n' "$r/done" > "$r/steps"
    pids=()
    for i in $(seq "$crowd"); do start "$r/$i.log" "$r/steps"; pids+=($!); done
    # Every start but one ends by itself, after bringing the survivor forward.
    declare -A rc=()
    for _ in $(seq 600); do
      for p in "${pids[@]}"; do
        if [ -z "${rc[$p]:-}" ] && ! kill -0 "$p" 2>/dev/null; then wait "$p"; rc[$p]=$?; fi
      done
      [ ${#rc[@]} -ge $((crowd - 1)) ] && break
      sleep 0.1
    done
    for _ in $(seq 50); do [ "$(windows)" -ge 1 ] && break; sleep 0.1; done
    check "round $round: one window" 1 "$(windows)"
    check "round $round: one browser made" 1 "$(cat "$r"/*.log 2>/dev/null | grep -c '^elibCreateBrowser')"
    check "round $round: the others ended with 0" "$((crowd - 1)) 0" \
      "${#rc[@]} $(for p in "${!rc[@]}"; do echo "${rc[$p]}"; done | grep -vcx 0)"
    if [ -n "${INSTANCE_BUS:-}" ]; then
      check "round $round: the survivor owns the name on the bus" "(true,)" "$(gdbus call --session \
        --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.vantrell.Vantrell 2>&1)"
    fi
    touch "$r/done"
    for p in "${pids[@]}"; do [ -n "${rc[$p]:-}" ] || { wait "$p"; check "round $round: survivor's exit" 0 $?; }; done
    unset rc
  done

  # Requests by name reach the running instance: --hide, --show, and --toggle, which shows a
  # hidden window. (Without a session bus a linux start can only bring the window forward.)
  ask() { timeout 60 $emulator "$dir/$program" "$@" >/dev/null 2>&1; echo $?; }
  waitwindows() { for _ in $(seq 50); do [ "$(windows)" = "$1" ] && break; sleep 0.1; done; windows; }
  if [ -n "$emulator" ] || [ -n "${INSTANCE_BUS:-}" ]; then
    printf 'waitfile %s\ncall {"className":"Window","fnName":"close"}\n' "$work/requests.done" > "$work/requests.steps"
    start "$work/requests.log" "$work/requests.steps"
    survivor=$!
    waitwindows 1 >/dev/null
    check "--hide hides the window" "0 0" "$(ask --hide) $(waitwindows 0)"
    check "--toggle shows the hidden window" "0 1" "$(ask --toggle) $(waitwindows 1)"
    check "--hide again" "0 0" "$(ask --hide) $(waitwindows 0)"
    check "--show shows it" "0 1" "$(ask --show) $(waitwindows 1)"
    touch "$work/requests.done"
    wait "$survivor"
  fi
  # None runs: --hide has nothing to hide and starts nothing.
  rm -rf "$dir/Bin"
  check "--hide with none running ends at once and starts nothing" "0 0 no store" \
    "$(ask --hide) $(windows) $([ -e "$dir/Bin" ] && echo store || echo no store)"

  [ -n "${INSTANCE_BUS:-}" ] && return $fail
  if [ -z "$emulator" ]; then
    # An instance holds the lock but its recorded window is gone: the second start ends with 0.
    echo 4194303 > "$XDG_RUNTIME_DIR/Vantrell.window"
    (exec 9>"$XDG_RUNTIME_DIR/Vantrell.lock" && flock 9 && exec sleep 60) & holder=$!
    sleep 0.3
    VANTRELL_TESTHOST_LOG="$work/stale.log" timeout 60 "$dir/$program" >"$work/stale.out" 2>&1
    check "stale window id: second start's exit" 0 $?
    check "stale window id: no X error" 0 "$(grep -c 'X Error' "$work/stale.out")"
    stop "$holder"
    # Nobody holds the lock and the file is left from an earlier run: this start is the instance.
    printf 'call {"className":"Window","fnName":"close"}\n' > "$work/close.steps"
    VANTRELL_TESTHOST_LOG="$work/fresh.log" VANTRELL_TESTHOST_SCRIPT="$work/close.steps" timeout 60 "$dir/$program" >/dev/null 2>&1
    check "stale file, no instance: starts normally" "0 1" "$? $(grep -c '^elibCreateBrowser' "$work/fresh.log")"

    # Without a runtime folder the instance files go to a private folder in /tmp, but never to
    # one that others may open: then to $HOME. Only when nobody uses that folder yet, since
    # its mode is then ours to set.
    private=/tmp/vantrell-$(id -u)
    if [ ! -e "$private" ] && mkdir -m 755 "$private"; then
      mkdir -p "$work/home"
      env -u XDG_RUNTIME_DIR HOME="$work/home" VANTRELL_TESTHOST_SCRIPT="$work/close.steps" \
        timeout 60 "$dir/$program" >/dev/null 2>&1
      check "a folder in /tmp open to others is not used" "home" \
        "$([ -e "$work/home/Vantrell.lock" ] && echo home)$([ -e "$private/Vantrell.lock" ] && echo tmp)"
      rm -rf "$private"
    else
      echo "skip $private exists: its mode is not this test's to change"
    fi

    # The crowd again, on a session bus of its own.
    INSTANCE_BUS=1 INSTANCE_ROUNDS=3 dbus-run-session -- "$0" "$work/bus" "$stage" "$program" 2>/dev/null
    check "the crowd on a session bus" 0 $?

    # Without a display no window can be made: the start says so and ends with 1.
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" timeout 60 "$dir/$program" >"$work/nodisplay.out" 2>&1
    check "no display: exit code" 1 $?
    check "no display: the reason is shown" 1 "$(grep -c '无法创建主窗口' "$work/nodisplay.out")"
  fi
  return $fail
}

# Under Wine, keep to the display (and Wine desktop) the tests already have; on linux, a
# display of its own with a window manager, entered by running this script again.
if [ -n "${INSTANCE_TEST_INNER:-}" ] || { [ -n "$emulator" ] && [ -n "${DISPLAY:-}" ]; }; then
  body
else
  INSTANCE_TEST_INNER=1 own_display "$0" "$@"
fi
