#!/usr/bin/env bash
# Find by typing, end to end on the WebKitGTK host with 10,000 items: only the tiles in view
# exist; typing "wx" (real key presses, into the window, without clicking the search box)
# shows 微信 first with what matched marked, and its icon; Enter starts it (a small tool logs the start) and
# its count goes up in Bin/Data.db; Escape, arrow down and End select the last item, which is
# scrolled into view and, having no icon file, shows its first letter; a search and Escape
# bring the category back as it was left, the same tiles where they were. Throughout, and as
# searches refill the tiles in place, no tile shows another item's picture, and every tile
# gets its own in the end.
# Usage: search_test.sh WORKDIR STAGEDIR   (run inside an X session with a WM)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
started="$work/started.log"

# The store: 微信 among 9,999 others of mixed Chinese and Latin names, and a last one.
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
db="$work/prog/Bin/Data.db"
sqlite3 "$db" "
insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
  ('微信', 'wx', '$work/tools/', 'count.sh', '本地游戏', '0', '1', '假');
insert into itemList (name, param, route, exec, className, execNum, icon, webpage)
  with recursive n(i) as (select 1 union all select i + 1 from n where i < 9998)
  select case i % 3 when 0 then '工具 ' || i when 1 then 'Tool ' || i else '文档编辑 ' || i end,
         '', '/usr/bin/', 'true', '本地游戏', '0', cast(i + 1 as text), '假' from n;
insert into itemList (name, param, route, exec, className, execNum, icon, webpage) values
  ('最后一项', '', '/usr/bin/', 'true', '本地游戏', '0', '10000', '假');"

# Icon files for all but the last item (linked: 9,999 copies would take a while).
python3 -c 'import os, sys
for i in range(1, 10000): os.link(sys.argv[1] + "/img/logo.png", sys.argv[1] + "/icons/icon-%d.png" % i)' "$work/prog/App"

start_program "$work" "$(dirname "$0")/search_test.js"
waitfor "$out" 'REPORT ready'
wid=$(activate_window)
xdotool type --delay 80 wx
waitfor "$out" 'REPORT first'
xdotool key Return
waitfor "$out" 'REPORT started'
xdotool key Escape
sleep 0.3
xdotool key Down End
waitfor "$out" 'REPORT searching away'
xdotool type --delay 80 tool
waitfor "$out" 'REPORT found'
xdotool key Escape
waitfor "$out" 'REPORT done'
stop "$program"

check "10,000 items loaded" "10000 shown 10000" "$(report "$out" items)"
check "only the tiles in view exist" "few" "$(report "$out" tiles)"
check "typing wx finds 微信 first, both characters marked" "微信 marked 微信" "$(report "$out" first)"
check "an item with an icon file shows it" 'picture url("icons/icon-1.png")' "$(report "$out" 'icon file:')"
check "Enter started it" "wx" "$(cat "$started" 2>/dev/null)"
check "its count went up" "1 1" "$(report "$out" started) $(sqlite3 "$db" "select execNum from itemList where name = '微信'")"
check "End selects the last item, scrolled into view" "最后一项 selected in view" "$(report "$out" last)"
check "scrolled far, still only the tiles in view" "few" "$(report "$out" 'tiles after scrolling')"
check "an item without an icon file shows its first letter" "letter 最" "$(report "$out" 'no icon file:')"
check "a search shows none of the category's tiles" "thousands, tiles 0 of the category" "$(report "$out" found)"
check "clearing it brings the category back as it was left" "same tiles, same place" "$(report "$out" back)"
check "no tile showed another item's picture" "none" "$(report "$out" 'pictures of other items')"
check "refilled tiles waited for pictures not loaded yet" "some" "$(report "$out" 'refills waiting for a picture')"
check "every tile has its picture in the end" "0" "$(report "$out" 'pictures missing')"
exit $fail
