#!/usr/bin/env bash
# Runs a command with the loopback test servers up: server.py over plain HTTP and over TLS
# (a certificate for 127.0.0.1 made here, trusted by nothing but the tests that ask for it),
# a port where nothing listens, and a private XDG_DATA_HOME so that the cookie file of the
# run is its own. The servers are stopped, by their process ids, when the command ends.
#
# Usage: with_server.sh WORKDIR COMMAND...
# Exports VANTRELL_TEST_HTTP_PORT, VANTRELL_TEST_STALL_PORT, VANTRELL_TEST_HTTPS_PORT,
# VANTRELL_TEST_CERT, VANTRELL_TEST_CLOSED_PORT.
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$1
shift
rm -rf "$work"
mkdir -p "$work/xdg"
export XDG_DATA_HOME="$work/xdg"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -addext "subjectAltName=IP:127.0.0.1" -addext "basicConstraints=critical,CA:TRUE" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1 || { echo "with_server: openssl failed" >&2; exit 1; }

pids=()
stop() {
  for p in "${pids[@]+"${pids[@]}"}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
}
trap stop EXIT

python3 "$here/server.py" "$work/plain.port" & pids+=($!)
python3 "$here/server.py" "$work/tls.port" --tls "$work/cert.pem" "$work/key.pem" & pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/plain.port" ] && [ -s "$work/tls.port" ] && break
  sleep 0.1
done
read -r http_port stall_port < "$work/plain.port" || { echo "with_server: no server" >&2; exit 1; }
read -r https_port _ < "$work/tls.port" || { echo "with_server: no TLS server" >&2; exit 1; }
export VANTRELL_TEST_HTTP_PORT=$http_port VANTRELL_TEST_STALL_PORT=$stall_port
export VANTRELL_TEST_HTTPS_PORT=$https_port VANTRELL_TEST_CERT="$work/cert.pem"
# A port that was free a moment ago and has no listener now.
VANTRELL_TEST_CLOSED_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export VANTRELL_TEST_CLOSED_PORT

"$@"
