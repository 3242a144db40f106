#!/usr/bin/env bash
# Importing the installed programs through the shipped page on the WebKitGTK host, from a test
# desktop's desktop entries (desktop_entries.sh, with its extra entries): a fresh store offers
# the import; the dialog lists exactly the desktop's programs, grouped, with their icons, a
# program under two names once, its uninstaller and help apart at the end and not chosen at
# first; an import of all stopped after the first program keeps it; the rest as chosen at first
# follow into the chosen category as items with 48 x 48 icons (the picture of an Icon= path
# among them); after that all those are marked stored and a third import adds nothing. The
# settings dialog offers the import as well.
# Usage: import_test.sh WORKDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
. "$(dirname "$0")/../desktop_entries.sh"
fresh_program "$work" "$stage"
desktop_entries "$work"
extra_entries "$work"
# The rest of the system's shared data (icon themes, MIME types, settings schemas) comes
# through the last data folder: the test's entries are the only programs.
for d in icons mime glib-2.0; do ln -s "/usr/share/$d" "$work/two/$d"; done

start_program "$work" "$(dirname "$0")/import_test.js" XDG_DATA_HOME="$work/home" \
  XDG_DATA_DIRS="$work/one:$work/two" XDG_CURRENT_DESKTOP=GNOME
waitfor "$out" 'REPORT done' 60
stop "$program"

check "a fresh store offers the import" "true" "$(report "$out" offered)"
check "grouped by the desktop's categories, the uninstaller and help last" \
  "编程开发（1）,附件（1）,游戏（1）,其他（2）,卸载、帮助和网站（2）" "$(report "$out" groups)"
check "exactly the desktop's programs, the tools' second name left out" "工具,编辑器,Game,Mine,Nested,Uninstall Game,游戏帮助" \
  "$(report "$out" listed)"
check "into the selected category unless chosen" "本地游戏" "$(report "$out" into)"
check "the uninstaller and help are not chosen at first" "已选 5 个 unchosen Uninstall Game,游戏帮助" "$(report "$out" chosen)"
check "select none leaves nothing to import" "true 已选 0 个" "$(report "$out" none)"
check "each listed with its icon" "7 of 7" "$(report "$out" 'list icons')"
check "a stop keeps what came in" "1 已导入 1 个程序到“学习软件”。已停止，未导入其余 6 个。" "$(report "$out" stopped)"
check "the imported one is marked stored" "工具*,编辑器,Game,Mine,Nested,Uninstall Game,游戏帮助" "$(report "$out" 'after stop')"
check "the rest as chosen at first follow" "Game,Mine,Nested,工具,编辑器" "$(report "$out" imported)"
check "no offer once the store holds items" "false" "$(report "$out" 'offered after')"
check "then the programs are stored and nothing is chosen to import" \
  "工具*,编辑器*,Game*,Mine*,Nested*,Uninstall Game,游戏帮助 true 5" "$(report "$out" again)"
check "the settings dialog offers the import, the common search engines and the backups" "导入已安装的程序…,添加常用搜索引擎（输入关键词和空格即可搜索）,导出备份…,导入备份…" "$(report "$out" settings)"
check "stored as items of the chosen category" "Game|$work/my game/|run|--level|学习软件
Mine|/usr/bin/|true|--mine|学习软件
Nested|/usr/bin/|true||学习软件
工具|/usr/bin/|true|-x|学习软件
编辑器|/usr/bin/|true||学习软件" \
  "$(sqlite3 "$work/prog/Bin/Data.db" 'select name, route, exec, param, className from itemList order by name')"
sizes=$(for n in $(sqlite3 "$work/prog/Bin/Data.db" 'select icon from itemList'); do
  identify -format '%wx%h\n' "$work/prog/App/icons/icon-$n.png" 2>&1; done | sort | uniq -c | sed 's/^ *//')
check "each with a 48 x 48 icon" "5 48x48" "$sizes"
game=$(sqlite3 "$work/prog/Bin/Data.db" "select icon from itemList where name = 'Game'")
check "the Icon= path's picture" "srgba(208,48,48,1)" \
  "$(convert "$work/prog/App/icons/icon-$game.png" -format '%[pixel:p{24,24}]' info: 2>&1)"
exit $fail
