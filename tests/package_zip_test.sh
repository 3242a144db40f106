#!/usr/bin/env bash
# The Windows zip, made by scripts/package from this build's stage: it lists exactly its
# files (the read-me, the program, SQLite, our WebView2 host library and its loader, the page
# with its empty icons folder and its pinyin library) and never the test host; what it holds is
# the build's own program and host for MACHINE (i386 in the shipped 32-bit build, amd64 in the
# win64 test build) and the SQLite the build loads; the read-me has Windows line ends and says
# what Windows needs.
# Usage: package_zip_test.sh WORKDIR SOURCEDIR STAGEDIR SQLITE_DLL MACHINE
set -u
work=$1 root=$2 stage=$3 sqlite=$4 machine=$5
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work"

"$root/scripts/package" --from "$stage" --out "$work" win32 >/dev/null || { echo "FAIL scripts/package"; exit 1; }
zip=$work/vantrell-win32.zip
expected=$( { printf '%s\n' README.txt Vantrell.exe sqlite3.dll Installer32.dll Cef3-Library/ Cef3-Library/libtransfer.dll App/ App/icons/ App/vendor/ App/vendor/jsep.js App/vendor/pinyin-pro.js
              (cd "$root/app" && find . -mindepth 1 -type d -printf 'App/%P/\n' -o -type f -printf 'App/%P\n'); } | LC_ALL=C sort)
check "the zip lists exactly its files" "$expected" "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
check "the zip is sound" "0" "$(unzip -tq "$zip" >/dev/null 2>&1; echo $?)"
check "the program is the build's" "same" "$(unzip -p "$zip" Vantrell.exe | cmp -s - "$stage/Vantrell.exe" && echo same)"
check "SQLite is the build's" "same" "$(unzip -p "$zip" sqlite3.dll | cmp -s - "$sqlite" && echo same)"
check "the host library is the build's WebView2 host" "same" \
  "$(unzip -p "$zip" Cef3-Library/libtransfer.dll | cmp -s - "$stage/Cef3-Library/libtransfer.dll" && echo same)"
check "it is not the test host" "" "$(unzip -p "$zip" Cef3-Library/libtransfer.dll | grep -a -o testhostRunScript | head -n 1)"

# The PE header's machine field: 014c i386, 8664 amd64.
unzip -p "$zip" Vantrell.exe > "$work/Vantrell.exe"
pe=$(od -An -tu4 -j60 -N4 "$work/Vantrell.exe" | tr -d ' ')
field=$(od -An -tx2 -j$((pe + 4)) -N2 "$work/Vantrell.exe" | tr -d ' ')
check "the program is built for $machine" "$machine" "$(case $field in 014c) echo i386 ;; 8664) echo amd64 ;; *) echo "$field" ;; esac)"

unzip -p "$zip" README.txt > "$work/README.txt"
check "the read-me has Windows line ends" "0" "$(grep -vc $'\r$' "$work/README.txt")"
check "the read-me says what Windows needs" "yes" "$(grep -q 'Microsoft Edge WebView2 Runtime' "$work/README.txt" && echo yes)"
exit $fail
