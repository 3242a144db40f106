#!/usr/bin/env bash
# The page's functions through the direct channel to the program, on the WebKitGTK host: the
# page gets a native $call that answers; the channel's socket refuses peers without the
# token (their calls never run) and is gone when the program is; and
# without the web process extension the page still calls through the scheme.
# Usage: call_channel_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
rm -rf "$work" && mkdir -p "$work"
script=$(page_script "$work" "$(dirname "$0")/call_channel_test.js")

start() {  # folder name: a fresh copy of the stage, started with the report script
  cp -r "$stage" "$work/$1"
  rm -rf "$work/$1/Bin" "$work/$1/Cef3-Library/Data" "$work/$1/Cef3-Library/Cache"
  mkdir -p "$work/$1-runtime" && chmod 700 "$work/$1-runtime"
  XDG_RUNTIME_DIR="$work/$1-runtime" VANTRELL_TESTHOST_LOG="$work/$1.log" VANTRELL_WEBKIT_TEST_SCRIPT="$script" \
    "$work/$1/Vantrell" > "$work/$1.out" 2>&1 &
  program=$!
  waitfor "$work/$1.out" 'REPORT done'
}

start channel
check "bound natively" "native" "$(report "$work/channel.out" binding)"
check "answers" "本地游戏,通用工具,网络应用,学习软件" "$(report "$work/channel.out" menus)"
socket=$(sed -n 's/^call channel: listening on @//p' "$work/channel.log" | head -n 1)
check "the socket is listening" "yes" "$([ "$(grep -c "@$socket\$" /proc/net/unix)" -ge 1 ] && echo yes)"
# Peers with a wrong, an empty and a cut token ask for an item to be added: each connection is
# closed unanswered.
peer=$(python3 - "$socket" <<'PY'
import json, socket, struct, sys
frame = lambda b: struct.pack('=I', len(b)) + b
request = json.dumps({'className': 'DB', 'fnName': 'addItem', 'param': json.dumps(
    {'name': 'intruder', 'webpage': '0', 'route': '/bin/', 'exec': 'true', 'param': '', 'className': '本地游戏', 'icon': '0'})})
answers = []
for token in (b'0' * 48, b'', b'0'):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(10)
    s.connect('\0' + sys.argv[1])
    try:
        s.sendall(frame(token))
        for page in range(1, 8):
            s.sendall(frame(b'C' + struct.pack('=Q', page) + b'$call\0' + request.encode()))
        answers.append('answered' if s.recv(16) else 'closed')
    except OSError:
        answers.append('closed')
print(' '.join(answers))
PY
)
check "peers without the token (wrong, empty, cut) are refused" "closed closed closed" "$peer"
check "each for want of the token" "3" "$(grep -c '^call channel: a peer without the token was refused$' "$work/channel.log")"
# A peer of another user is refused for who it is, before any token is read.
# (The system's python: one under root's home is not for nobody.)
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null && [ -x /usr/bin/python3 ]; then
  other=$(cd / && setpriv --reuid=nobody --regid=nogroup --clear-groups /usr/bin/python3 -c '
import socket, struct, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.settimeout(10)
s.connect("\0" + sys.argv[1])
try:
    s.sendall(struct.pack("=I", 48) + b"0" * 48)
    print("answered" if s.recv(16) else "closed")
except OSError:
    print("closed")' "$socket")
  check "a peer of another user is refused as such" "closed 1" \
    "$other $(grep -c '^call channel: a peer of another user was refused$' "$work/channel.log")"
else
  echo "skip a peer of another user: needs root, setpriv and /usr/bin/python3"
fi
check "its call never ran" "0" "$(sqlite3 "$work/channel/Bin/Data.db" "select count(*) from itemList where name='intruder'")"
stop "$program"
check "the socket is gone with the program" "0" "$(grep -c "@$socket\$" /proc/net/unix)"

# Without the extension the document-start script binds $call through the scheme.
stage_with=$stage
stage="$work/noext-stage" && cp -r "$stage_with" "$stage" && rm -rf "$stage/Cef3-Library/page-extension"
start fallback
check "bound by script without the extension" "script" "$(report "$work/fallback.out" binding)"
check "answers through the scheme" "本地游戏,通用工具,网络应用,学习软件" "$(report "$work/fallback.out" menus)"
stop "$program"
exit $fail
