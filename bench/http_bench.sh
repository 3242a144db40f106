#!/usr/bin/env bash
# The Network request benchmark with the loopback test server up.
# Usage: bench/http_bench.sh [linux|win64|win32]   (default linux; Windows builds under Wine)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-linux}
work=$root/build/$target/http_bench
if [ "$target" = linux ]; then
  run=("$root/build/linux/bin/http_bench")
else
  run=("$root/build/$target/wine-run" "$root/build/$target/bin/http_bench.exe")
fi
exec "$root/tests/http/with_server.sh" "$work" "${run[@]}"
