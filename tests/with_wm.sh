#!/usr/bin/env bash
# Runs a command on the current X display with a window manager (openbox) that is ready:
# minimising and restoring windows need one. Usage: with_wm.sh COMMAND...
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
