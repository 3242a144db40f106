#!/usr/bin/env bash
# The linux package as a person uses it: scripts/package makes the tarball from the staged
# program, which is unpacked into a home folder of its own; install.sh puts the program, the
# command, the desktop entry and the icon in place; the installed program starts to a loaded
# page (by the command, then with XDG_DATA_HOME set, through its desktop entry) and keeps its
# data in its folder; uninstall.sh removes exactly what install.sh listed and nothing of the
# user's data, and --purge removes the rest. The read-me names a Debian package for every
# library the program's files link to.
# Usage: package_test.sh WORKDIR SOURCEDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 root=$2 stage=$3
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/dist" "$work/runtime" && chmod 700 "$work/runtime"
script=$(page_script "$work" "$(dirname "$0")/package_page.js")
unset XDG_DATA_HOME
export XDG_RUNTIME_DIR=$work/runtime  # an instance lock of its own

"$root/scripts/package" --from "$stage" --out "$work/dist" linux >/dev/null || { echo "FAIL scripts/package"; exit 1; }
tar -xzf "$work/dist/vantrell-linux-x86_64.tar.gz" -C "$work"
pkg=$work/vantrell-linux-x86_64

# --- the package ---
listing() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l -o -type d -empty \) -printf '%P\n' | LC_ALL=C sort); }
check "the package's top level" "README icons install.sh program uninstall.sh" "$(ls "$pkg" | tr '\n' ' ' | sed 's/ $//')"
check "the program folder is the stage's, without data" \
  "$(listing "$stage" | grep -Ev '^(Bin|Cef3-Library/Data|Cef3-Library/Cache|App/icons/.)|^cookies.txt$')" "$(listing "$pkg/program")"
check "the icon" "icons/hicolor/128x128/apps/vantrell.png" "$(cd "$pkg" && find icons -type f)"

needed=$(cd "$pkg/program" && find . -type f -print0 | while IFS= read -r -d '' f; do
  head -c 4 "$f" | grep -q ELF && objdump -p "$f" | awk '/NEEDED/ { print $2 }'; done | sort -u)
patterns=() && for l in $needed; do patterns+=("*/$l"); done
packages=$(dpkg -S "${patterns[@]}" 2>/dev/null | grep -E 'x86_64-linux-gnu/[^/]+$' | cut -d: -f1 | sort -u)
named=$(sed -n '/^Debian packages it needs/,/^Install them/p' "$pkg/README" | tr ' ' '\n' | grep -E '^[a-z0-9][a-z0-9.+-]+$' | sort -u)
check "every library linked to comes from a package the read-me names" "" "$(comm -23 <(echo "$packages") <(echo "$named"))"
check "every linked library was found in a package" "$(echo "$needed" | wc -l)" \
  "$(dpkg -S "${patterns[@]}" 2>/dev/null | grep -E 'x86_64-linux-gnu/[^/]+$' | sed 's|.*/||' | sort -u | wc -l)"

# --- running it ---
# Starts the program with CMD..., waits for the page to report its categories, prints them and
# stops the program by its pid (the window's, when CMD only launches it).
start_to_loaded() {
  local out=$1; shift
  VANTRELL_WEBKIT_TEST_SCRIPT=$script "$@" > "$out" 2>&1 &
  local starter=$! pid
  waitfor "$out" 'REPORT loaded'
  pid=$(xdotool search --onlyvisible --name '^Vantrell$' getwindowpid 2>/dev/null | head -n 1)
  [ -n "$pid" ] || pid=$starter
  kill "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  wait "$starter" 2>/dev/null
  report "$out" loaded
}
files_in() { (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort); }
categories="本地游戏,通用工具,网络应用,学习软件"

# Checks after uninstall.sh: every file it listed is gone and every other file is still there;
# a folder it listed is gone unless something of the user's remains in it.
after_uninstall() {  # label, home, snapshot before, listed entries
  local label=$1 home=$2 before=$3 listed=$4
  local expected
  expected=$(LC_ALL=C comm -23 <(echo "$before") <(grep -v '/$' "$listed" | sed "s|^$home/||" | LC_ALL=C sort))
  check "$label: what is left is exactly what it did not install" "$expected" "$(files_in "$home")"
  local stale=""
  while IFS= read -r d; do
    [ -d "$d" ] && [ -z "$(ls -A "$d")" ] && stale+="$d "
  done < <(grep '/$' "$listed")
  check "$label: no empty folder of its own left" "" "$stale"
}

# 1. The default places, the command on PATH.
home=$work/home && mkdir -p "$home"
dest=$home/.local/share/vantrell
HOME=$home "$pkg/install.sh" > "$work/install.out" 2>&1 || { echo "FAIL install.sh"; cat "$work/install.out"; exit 1; }
check "the command is a link to the program" "$dest/Vantrell" "$(readlink "$home/.local/bin/vantrell")"
check "desktop entry and icon in place" "yes yes" \
  "$([ -f "$home/.local/share/applications/vantrell.desktop" ] && echo yes) $([ -f "$home/.local/share/icons/hicolor/128x128/apps/vantrell.png" ] && echo yes)"
check "the desktop entry is valid" "" "$(desktop-file-validate "$home/.local/share/applications/vantrell.desktop" 2>&1)"
check "the page loads from the installed program" "$categories" \
  "$(HOME=$home PATH="$home/.local/bin:$PATH" start_to_loaded "$work/run1.out" vantrell)"
check "its data in its folder" "本地游戏" "$(sqlite3 "$dest/Bin/Data.db" "select className from menuList where ID='1'" 2>&1)"

before=$(files_in "$home")
cp "$dest/installed-files" "$work/listed1"
data_sum=$(sha256sum < "$dest/Bin/Data.db")
HOME=$home "$dest/uninstall.sh" > "$work/uninstall.out" 2>&1
check "uninstall.sh succeeds" "0" "$?"
after_uninstall "uninstall" "$home" "$before" "$work/listed1"
check "the user's data is kept as it was" "$data_sum" "$(sha256sum < "$dest/Bin/Data.db")"
check "the user's data is all there is" "" "$(files_in "$home" | grep -Ev '^\.local/share/vantrell/(Bin|Cef3-Library/(Data|Cache))/')"

HOME=$home "$pkg/install.sh" > "$work/install2.out" 2>&1
check "installing again keeps the data" "$data_sum" "$(sha256sum < "$dest/Bin/Data.db")"
check "installing over an installation lists the same files" "$(grep -v '^/.*/$' "$work/listed1")" \
  "$(HOME=$home "$pkg/install.sh" >/dev/null 2>&1; grep -v '^/.*/$' "$dest/installed-files")"
HOME=$home "$pkg/uninstall.sh" --purge > "$work/purge.out" 2>&1
check "uninstall.sh --purge leaves no file" "" "$(files_in "$home")"

# 2. XDG_DATA_HOME with a space in it, started through the desktop entry.
home=$work/home2 && mkdir -p "$home/.local/bin"
data="$home/my data" dest="$home/my data/vantrell"
echo "someone else's" > "$home/.local/bin/vantrell"
HOME=$home XDG_DATA_HOME=$data "$pkg/install.sh" > "$work/refused.out" 2>&1
check "a command of that name that is not ours is left alone" "1 someone else's no" \
  "$? $(cat "$home/.local/bin/vantrell") $([ -e "$dest" ] && echo yes || echo no)"
rm "$home/.local/bin/vantrell"
HOME=$home XDG_DATA_HOME=$data "$pkg/install.sh" > "$work/install3.out" 2>&1
check "installed under XDG_DATA_HOME" "yes yes yes no" \
  "$([ -x "$dest/Vantrell" ] && echo yes) $([ -f "$data/applications/vantrell.desktop" ] && echo yes) \
$([ -f "$data/icons/hicolor/128x128/apps/vantrell.png" ] && echo yes) $([ -e "$home/.local/share" ] && echo yes || echo no)"
check "the desktop entry is valid there" "" "$(desktop-file-validate "$data/applications/vantrell.desktop" 2>&1)"
check "the page loads when started from the desktop entry" "$categories" \
  "$(HOME=$home XDG_DATA_HOME=$data start_to_loaded "$work/run2.out" gio launch "$data/applications/vantrell.desktop")"
check "its data in its folder there" "4" "$(sqlite3 "$dest/Bin/Data.db" "select count(*) from menuList" 2>&1)"
before=$(files_in "$home")
cp "$dest/installed-files" "$work/listed2"
HOME=$home XDG_DATA_HOME=$data "$dest/uninstall.sh" > "$work/uninstall2.out" 2>&1
after_uninstall "uninstall under XDG_DATA_HOME" "$home" "$before" "$work/listed2"
HOME=$home XDG_DATA_HOME=$data "$pkg/uninstall.sh" --purge > "$work/purge2.out" 2>&1
check "--purge under XDG_DATA_HOME leaves no file" "" "$(files_in "$home")"
exit $fail
