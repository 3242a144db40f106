#!/usr/bin/env bash
# The Debian package as a system installs it: scripts/package makes the .deb from the staged
# program, lintian finds no error in it, and apt-get installs it on this machine. A user who
# is not root starts the installed command to a loaded page; the user's data (the store, the
# settings, the icons of items, the browser's data) goes to that user's XDG data folder and
# nothing into the program's folder; an icon put there shows in the page. apt-get remove and
# purge then take away everything the package installed and leave the user's data as it was.
# Whatever happens, the package and the test's user are gone at the end.
# Usage: deb_test.sh WORKDIR SOURCEDIR STAGEDIR   (as root, inside an X session with a WM)
set -u
work=$1 root=$2 stage=$3
. "$(dirname "$0")/checks.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP installing a package needs root"; exit 77; }

user=vantrell-test
apt() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 -y -q "$@"; }
installed() { dpkg-query -W -f='${db:Status-Status}' vantrell 2>/dev/null | grep -qx installed; }
# An installation that a run of this test left behind (it was stopped) is taken away first;
# any other is someone's, and stays.
if dpkg-query -W vantrell >/dev/null 2>&1; then
  if [ -f "$work/installed-by-test" ]; then
    apt purge vantrell >/dev/null 2>&1
  else
    echo "FAIL vantrell is installed on this machine already: remove it to run this test"
    exit 1
  fi
fi

program=
cleanup() {
  [ -z "$program" ] || stop "$program"
  if dpkg-query -W vantrell >/dev/null 2>&1 && [ -f "$work/installed-by-test" ]; then
    apt purge vantrell > "$work/cleanup.out" 2>&1 || echo "FAIL cleanup: apt-get purge vantrell"
  fi
  rm -f "$work/installed-by-test"
  if id "$user" >/dev/null 2>&1; then
    # What the user's programs left running (a bus the session started, say), by pid.
    local left
    left=$(pgrep -u "$user") && { kill $left; sleep 1; }
    userdel "$user" || echo "FAIL cleanup: userdel $user"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

rm -rf "$work" && mkdir -p "$work/dist"
home=$work/home runtime=$work/runtime
"$root/scripts/package" --from "$stage" --out "$work/dist" deb > "$work/package.out" 2>&1 ||
  { echo "FAIL scripts/package deb"; cat "$work/package.out"; exit 1; }
deb=$(ls "$work"/dist/vantrell_*.deb)

# --- the package ---
lintian --fail-on error --tag-display-limit 0 "$deb" > "$work/lintian.out" 2>&1
check "lintian finds no error" "0 " "$? $(grep '^E:' "$work/lintian.out" | tr '\n' ' ')"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\.||; s|/$||' | grep . | LC_ALL=C sort)
check "the command, the desktop entry, the icon" "/usr/bin/vantrell -> ../lib/vantrell/Vantrell yes yes" \
  "$(dpkg-deb -c "$deb" | grep -o '/usr/bin/vantrell -> .*') \
$(echo "$contents" | grep -qx /usr/share/applications/vantrell.desktop && echo yes) \
$(echo "$contents" | grep -qx /usr/share/icons/hicolor/128x128/apps/vantrell.png && echo yes)"
check "the program folder is the stage's, without data, under /usr/lib/vantrell" \
  "$(cd "$stage" && find . -mindepth 1 -printf '/usr/lib/vantrell/%P\n' | grep -Ev '/vantrell/(Bin|Cef3-Library/Data|Cef3-Library/Cache|App/icons|cookies.txt)(/|$)' | LC_ALL=C sort)" \
  "$(echo "$contents" | grep '^/usr/lib/vantrell/')"
needed=$(dpkg-deb -x "$deb" "$work/unpacked" && cd "$work/unpacked" && find . -type f -print0 |
  while IFS= read -r -d '' f; do head -c 4 "$f" | grep -q ELF && objdump -p "$f" | awk '/NEEDED/ { print $2 }'; done | sort -u)
patterns=() && for l in $needed; do patterns+=("*/$l"); done
packages=$(dpkg -S "${patterns[@]}" 2>/dev/null | grep -E 'x86_64-linux-gnu/[^/]+$' | cut -d: -f1 | sort -u)
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | sort -u)
check "it depends on the package of every library linked to, and on SQLite" "" \
  "$(comm -23 <(printf '%s\n' $packages libsqlite3-0 | sort -u) <(echo "$depends"))"

# Which of the package's paths were there before it (folders such as /usr/bin): only those
# may be there once it is purged.
existing() { while IFS= read -r p; do [ -e "$p" ] || [ -L "$p" ] && echo "$p"; done <<< "$contents"; }
before=$(existing)

# --- installed by apt ---
touch "$work/installed-by-test"
apt install --no-install-recommends "$deb" > "$work/install.out" 2>&1
check "apt-get installs it" "0 yes" "$? $(installed && echo yes)"
check "the command is on the PATH" "/usr/bin/vantrell" "$(command -v vantrell)"
check "the desktop entry is valid" "" "$(desktop-file-validate /usr/share/applications/vantrell.desktop 2>&1)"
check "what dpkg lists is what the package holds" "$contents" \
  "$(dpkg -L vantrell | grep -v '^/\.$' | LC_ALL=C sort -u | comm -12 - <(echo "$contents"))"

# --- started by a user ---
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --home-dir "$home" --shell /bin/sh "$user" ||
  { echo "FAIL useradd"; exit 1; }
mkdir -p "$home" "$runtime" && cp "${XAUTHORITY:-/dev/null}" "$home/.Xauthority" 2>/dev/null
chown -R "$user:" "$home" "$runtime" && chmod 700 "$home" "$runtime"
script=$(page_script "$work" "$(dirname "$0")/deb_page.js")
# A command run as the user, in a session of theirs on this display (setpriv execs it: the
# pid of a start in the background is the program's), a Chinese one, as the checks expect.
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="$home" USER="$user" LOGNAME="$user"
  PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority" XDG_RUNTIME_DIR="$runtime"
  LANGUAGE=zh_CN VANTRELL_WEBKIT_TEST_SCRIPT="$script")
run_to_icon() {  # output file, [NAME=VALUE...]: starts the command, waits for the icon report, stops it
  "${as_user[@]}" "${@:2}" vantrell > "$1" 2>&1 &
  program=$!
  waitfor "$1" 'REPORT icon' 40
  stop "$program"
  program=
  # The browser's own processes end a moment after the program and may still write its data.
  for _ in $(seq 100); do pgrep -u "$user" > /dev/null || break; sleep 0.1; done
}
categories="本地游戏,通用工具,网络应用,学习软件"
data=$home/.local/share/vantrell

run_to_icon "$work/run1.out"
check "the page loads for the user" "$categories" "$(report "$work/run1.out" loaded)"
check "the store in the user's data folder, theirs" "本地游戏 $user" \
  "$(sqlite3 "$data/Bin/Data.db" "select className from menuList where ID='1'" 2>&1) $(stat -c %U "$data/Bin/Data.db")"
check "the browser's data there too" "yes" "$([ -d "$data/Cef3-Library/Data" ] && echo yes)"
check "nothing written into the program's folder" "" \
  "$(comm -13 <(dpkg -L vantrell | LC_ALL=C sort) <(find /usr/lib/vantrell | LC_ALL=C sort))"
check "the installed files are unchanged" "" "$(dpkg --verify vantrell 2>&1)"

# An item with an icon among the user's data: the page shows it from there.
"${as_user[@]}" sqlite3 "$data/Bin/Data.db" "insert into itemList(name, param, route, exec, className, execNum, icon, webpage)
  values ('图标 test', '', '/usr/bin/', 'true', '本地游戏', '0', '7', '0')"
"${as_user[@]}" cp /usr/share/icons/hicolor/128x128/apps/vantrell.png "$data/App/icons/icon-7.png"
run_to_icon "$work/run2.out"
check "the item's icon shows from the user's icons" "128" "$(report "$work/run2.out" icon)"

# XDG_DATA_HOME, with a space in it, moves the data.
run_to_icon "$work/run3.out" XDG_DATA_HOME="$home/my data"
check "XDG_DATA_HOME holds the data" "$categories yes" \
  "$(report "$work/run3.out" loaded) $([ -f "$home/my data/vantrell/Bin/Data.db" ] && echo yes)"

# --- removed ---
userdata() { (cd "$home" && find . -path ./.Xauthority -prune -o \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }
kept=$(userdata) sum=$(sha256sum < "$data/Bin/Data.db")
apt remove vantrell > "$work/remove.out" 2>&1
check "apt-get remove succeeds" "0" "$?"
check "removed: no file of the package left" "$before" "$(existing)"
# Without configuration files nothing is left to purge, and dpkg forgets the package at once.
if dpkg-query -W vantrell >/dev/null 2>&1; then apt purge vantrell > "$work/purge.out" 2>&1; fi
check "purged: dpkg knows nothing of it, no file of it is left" "no $before" \
  "$(dpkg-query -W vantrell >/dev/null 2>&1 && echo yes || echo no) $(existing)"
check "the user's data is all there is, and as it was" "$kept $sum" "$(userdata) $(sha256sum < "$data/Bin/Data.db")"
exit $fail
