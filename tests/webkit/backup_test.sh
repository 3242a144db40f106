#!/usr/bin/env bash
# Backups through the settings dialog, end to end on the WebKitGTK host: "导出备份…" opens GTK's
# native save dialog, which asks the desktop's portal (a stand-in on a private session bus,
# answering with one path), and the backup is written there with the item's icon; "导入备份…"
# opens the chooser (answered with the same file), the page shows what the file holds, and a
# merge brings the removed item back with its icon.
# Usage: backup_test.sh WORKDIR STAGEDIR PORTAL_STUB   (run inside an X session with a WM)
set -u
work=$1 stage=$2 stub=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
out="$work/stdout"
file="$work/saved 淺.vantrell-backup"
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
mkdir -p "$work/prog/App/icons" && cp "$stage/App/img/logo.png" "$work/prog/App/icons/icon-1.png"
sqlite3 "$work/prog/Bin/Data.db" "insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values ('备份项目', '', '/usr/bin/', 'true', '本地游戏', '0', '1', '假')"

script=$(page_script "$work" "$(dirname "$0")/backup_test.js")

session() {  # on a session bus of its own, where the stand-in portal answers
  "$stub" "$work/asked" "$file" & portal=$!
  waitbus org.freedesktop.portal.Desktop
  GTK_USE_PORTAL=1 XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$script" \
    "$work/prog/Vantrell" > "$out" 2>&1 &
  program=$!
  waitfor "$out" 'REPORT done' 20
  stop "$program" "$portal"
}
dbus-run-session -- bash -c "$(declare -p work out stub script checks_dir file); . \"\$checks_dir/checks.sh\"; $(declare -f session); session"

check "the save dialog and then the open dialog were asked, by the portal" "导出备份: Vantrell-$(date +%Y%m%d).vantrell-backup
导入备份" "$(cat "$work/asked" 2>/dev/null)"
check "the export is told" "已导出备份：$file" "$(report "$out" exported)"
check "the item was removed" "0" "$(report "$out" removed)"
holds=$(report "$out" holds)
pattern='^备份时间：[0-9-]+ [0-9:]+。其中有 4 个分类、1 个项目、1 个图标。文件：(.*)$'
if [[ "$holds" =~ $pattern ]]; then shown=${BASH_REMATCH[1]}; else shown="(not as written) $holds"; fi
check "the page shows what the file holds" "$file" "$shown"
check "the import is told" "已导入 0 个分类、1 个项目。" "$(report "$out" imported | sed 's/。.*/。/')"
check "the merge brought it back" "items 备份项目" "items $(report "$out" items)"
check "with its icon" "$(md5sum < "$stage/App/img/logo.png")" \
  "$(md5sum < "$work/prog/App/icons/icon-$(sqlite3 "$work/prog/Bin/Data.db" "select icon from itemList where name='备份项目'").png")"
exit $fail
