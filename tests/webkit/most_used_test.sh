#!/usr/bin/env bash
# Most used first, end to end on the WebKitGTK host: items started from the shipped page by
# double-click really start (a small tool logs each start) and are counted; three starts of
# one item and one of another put them first and second in the page's "常用" view and in
# search results; a start whose count fails still starts and tells the user nothing; and after
# a restart the counts are in Bin/Data.db and the page shows the same view.
# Usage: most_used_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
started="$work/started.log"
# The page script, with the tools folder written in as a script string.
folder=$(printf '%s/tools/' "$work" | sed 's/\\/\\\\/g; s/'\''/\\'\''/g')
sed "s|TOOLS_FOLDER|'${folder//|/\\|}'|" "$(dirname "$0")/most_used_test.js" > "$work/most_used_test.js"
script=$(page_script "$work" "$work/most_used_test.js")

# One run of the program until its page reports done; its standard output in $1.
run() {
  XDG_RUNTIME_DIR="$work/runtime" VANTRELL_WEBKIT_TEST_SCRIPT="$script" "$work/prog/Vantrell" > "$1" 2>&1 &
  local program=$!
  waitfor "$1" 'REPORT done'
  stop "$program"
}

first="$work/first.out"
run "$first"
check "常用 is empty at first" "|还没有启动过项目" "$(report "$first" empty)"
check "a drop while 常用 shows goes to the category" "本地游戏" "$(report "$first" 'dropped into')"
check "items added" "通用工具:Tom's" "$(report "$first" category)"
# Each start is its own process: they may log in any order.
check "every start really started" "editor editor editor never tom" "$(sort "$started" | tr '\n' ' ' | sed 's/ $//')"
check "a failed count is no failed start" "none" "$(report "$first" toast)"
check "a failed count is traced" "1" "$(grep -c '启动次数未记录：Gamma renamed elsewhere' "$first")"
check "the 常用 entry counts the started items" "2" "$(report "$first" badge)"
check "常用 shows" "常用" "$(report "$first" title)"
check "most started first, across categories" "编辑器,Tom's" "$(report "$first" 'most used')"
check "each with its category" "本地游戏,通用工具" "$(report "$first" where)"
check "常用 selected, no category" "常用/0" "$(report "$first" selected)"
check "search ranks by use" "编辑器,Tom's,Gamma renamed elsewhere" "$(report "$first" search)"

db="$work/prog/Bin/Data.db"
check "counts stored" "Gamma|0
编辑器|3
Tom's|1" "$(sqlite3 "$db" 'select name, execNum from itemList order by id')"
list=$("$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getItemList"}')
check "a new process reads the counts" "2" \
  "$(grep -o '"name":"编辑器","exec":"count.sh","className":"本地游戏","execNum":3,\|"name":"Tom'"'"'s","exec":"count.sh","className":"通用工具","execNum":1,' <<< "$list" | wc -l)"

second="$work/second.out"
run "$second"
check "常用 after a restart" "编辑器,Tom's" "$(report "$second" 'after restart')"
check "the last category selected is selected after a restart" "通用工具" "$(report "$second" 'category after restart')"
exit $fail
