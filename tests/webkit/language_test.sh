#!/usr/bin/env bash
# The page and the native side in English and in Chinese on the WebKitGTK host: the language
# the system's locale gives (LANGUAGE), and the one chosen in the settings dialog, which is
# stored, outlasts a restart and wins over the system's. The same page script runs in each
# start and reports the same texts; a fresh store takes its language's category names, one
# that exists keeps its own. Screenshots of each start are left in WORKDIR.
# Usage: language_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
mkdir -p "$work"

# One start of the program in DIR with the environment given; screenshots of the page after a
# search (NAME-page.png) and with the settings dialog open (NAME.png).
run() {  # name, dir, [NAME=VALUE...]
  start_program "$2" "$(dirname "$0")/language_test.js" "${@:3}"
  waitfor "$out" 'REPORT shown' || echo "FAIL $1: the page never reported"
  sleep 0.3
  import -window root "$work/$1-page.png" 2>/dev/null
  waitfor "$out" 'REPORT ready' || echo "FAIL $1: the page never reported"
  sleep 0.3
  import -window root "$work/$1.png" 2>/dev/null
  waitfor "$out" 'REPORT done'
  sleep 1  # a language chosen is stored, and the page loads again, before the program ends
  stop "$program"
  cp "$out" "$work/$1.out"
}

# What a page in LANGUAGE reports, the same whichever way the language was chosen.
expect() {  # name, language (zh|en)
  local o="$work/$1.out" en=0
  [ "$2" == en ] && en=1
  check "$1: the page's language" "$([ $en = 1 ] && echo en || echo zh-CN)" "$(report "$o" lang)"
  check "$1: the search box" "$([ $en = 1 ] && echo 'Search (Ctrl+F)' || echo '搜索 (Ctrl+F)')" "$(report "$o" placeholder)"
  check "$1: titles and names of the buttons and the grid" \
    "$([ $en = 1 ] && echo 'Settings|Minimize|Close|Items' || echo '设置|最小化|关闭|项目')" "$(report "$o" buttons)"
  check "$1: an empty category" \
    "$([ $en = 1 ] && echo 'No items here yet|Drag programs, documents or folders onto the window, choose them with "+ Program", or add a web page.' \
      || echo '这里还没有项目|把程序、文档或文件夹拖到窗口里，或用“＋ 程序”选择它们，或添加一个网页。')" "$(report "$o" empty)"
  check "$1: a reason the native side gives" \
    "$([ $en = 1 ] && echo 'The backup file was not found: /nonexistent.vantrell-backup' \
      || echo '找不到备份文件：/nonexistent.vantrell-backup')" "$(report "$o" native)"
  check "$1: a search's announcement, title and count" \
    "$([ $en = 1 ] && echo '1 item|Search: exa|1 item' || echo '找到 1 个项目|搜索：exa|1 项')" "$(report "$o" found)"
  check "$1: the settings dialog and its languages" \
    "$([ $en = 1 ] && echo 'Settings|Follow the system|中文|English' || echo '设置|跟随系统|中文|English')" \
    "$(report "$o" settings)"
}

english=(LANGUAGE=en_US) chinese=(LANGUAGE=zh_CN)
fresh_program "$work/by-system" "$stage"
run system-en "$work/by-system" "${english[@]}"
fresh_program "$work/by-setting" "$stage"
run system-zh "$work/by-setting" "${chinese[@]}"
run setting-en "$work/by-setting" "${chinese[@]}"

expect system-en en
expect system-zh zh
expect setting-en en
check "by the system's language: nothing chosen" "" "$(report "$work/system-en.out" choice)"
check "chosen in the dialog" "1" "$(count "$work/system-zh.out" 'chose')"
check "the choice is stored in the settings" '"language":"en"' \
  "$(grep -o '"language":"[a-z]*"' "$work/by-setting/prog/Bin/Settings.json")"
check "after a restart the dialog shows the choice" "en" "$(report "$work/setting-en.out" choice)"
check "a store made under English: English categories" "Games|Tools|Internet|Learning" \
  "$(report "$work/system-en.out" menus)"
check "a store made under Chinese: Chinese categories" "本地游戏|通用工具|网络应用|学习软件" \
  "$(report "$work/system-zh.out" menus)"
check "an existing store keeps its names in another language" "本地游戏|通用工具|网络应用|学习软件" \
  "$(report "$work/setting-en.out" menus)"
for f in system-en system-zh setting-en; do
  for g in "$f" "$f-page"; do [ -s "$work/$g.png" ] || { echo "FAIL no screenshot $g.png"; fail=1; }; done
done
exit $fail
