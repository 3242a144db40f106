#!/usr/bin/env bash
# The shipped program on the WebKitGTK host, end to end, on its own X display: the page
# loads and shows the categories, adds a category, a dropped item and a web page through its
# own controls (stored in Bin/Data.db), a navigation it starts is cancelled, a program dragged
# onto the window is imported and added by the page with its icon, and the window sits
# centred on the screen.
# Usage: page_test.sh WORKDIR STAGEDIR DRAG_SOURCE   (run inside an X session with a WM)
set -u
work=$1 stage=$2 dragsource=$3
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
cp /bin/true "$work/tools/dropped tool" && cp /bin/true "$work/tools/second tool"
log="$work/host.log"

start_program "$work" "$(dirname "$0")/page_test.js" VANTRELL_TESTHOST_LOG="$log"
waitfor "$out" 'REPORT done'

# The window: 760 x 480, centred on a 1366 x 768 screen.
wid=$(xdotool search --onlyvisible --name '^Vantrell$' | head -n 1)
geometry=$(xdotool getwindowgeometry "$wid" 2>/dev/null | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p')
check "window centred" "303,144" "$geometry"

# A real drag from another window onto the item grid.
"$dragsource" "$work/tools/dropped tool" > "$work/source.out" & source=$!
waitfor "$work/source.out" ready
xdotool mousemove 100 50 mousedown 1
for x in 150 250 400 600 700 750; do xdotool mousemove "$x" 400; sleep 0.15; done
xdotool mouseup 1
db="$work/prog/Bin/Data.db"
# The page adds what the import hands it: wait for the row.
for _ in $(seq 100); do
  [ -n "$(sqlite3 "$db" "select id from itemList where name='dropped tool'" 2>/dev/null)" ] && break
  sleep 0.1
done
stop "$source"

# A second one let go over the category 通用工具 in the list: it lands there.
read -r cx cy < <(report "$out" 'category at')
"$dragsource" "$work/tools/second tool" > "$work/source2.out" & source=$!
waitfor "$work/source2.out" ready
xdotool mousemove 100 50 mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((100 + (303 + cx - 100) * step / 5)) $((50 + (144 + cy - 50) * step / 5)); sleep 0.15; done
xdotool mousemove $((303 + cx)) $((144 + cy)); sleep 0.2
xdotool mouseup 1
for _ in $(seq 100); do
  [ -n "$(sqlite3 "$db" "select id from itemList where name='second tool'" 2>/dev/null)" ] && break
  sleep 0.1
done
stop "$source"

import -window root "$work/screen.png" 2>/dev/null
stop "$program"

check "default categories shown" "本地游戏,通用工具,网络应用,学习软件" "$(report "$out" menus)"
check "new category selected" "测试分类" "$(report "$out" selected)"
check "dropped item and web page listed, names as typed" "Tom's <b>编辑器</b>,新闻" "$(report "$out" items)"
check "no name is taken as markup" "0" "$(report "$out" markup)"
check "a taken name is reported with the category holding it" "无法添加“新闻”：“测试分类”中已有同名项目" "$(report "$out" toast)"
check "search filters" "Tom's <b>编辑器</b>" "$(report "$out" search)"
check "page stays after its own navigation" "file:" "$(report "$out" still)"
check "stored category" "测试分类" "$(sqlite3 "$db" "select className from menuList where className='测试分类'")"
check "stored items" "Tom's <b>编辑器</b>|/usr/bin/|true|-x|测试分类|假|1
新闻|https://example.com/news/|today||测试分类|真|2" \
  "$(sqlite3 "$db" 'select name, route, exec, param, className, webpage, icon from itemList order by id limit 2')"
check "a file let go over a category in the list lands there" "通用工具" \
  "$(sqlite3 "$db" "select className from itemList where name='second tool'")"
check "https navigation cancelled" "1" "$(grep -c 'navigation "https://example.com/elsewhere" cancelled' "$log")"
check "dragged program reached the filter and was cancelled" "1" \
  "$(grep -c 'navigation "file://'"$work"'/tools/dropped%20tool" cancelled' "$log")"
check "the page callback ran in the main frame, once a drop" "2" "$(grep -c '^elibExecuteJavaScript ' "$log")"
check "a real drop makes a real item" "dropped tool|$work/tools/|dropped tool||测试分类|假|3" \
  "$(sqlite3 "$db" "select name, route, exec, param, className, webpage, icon from itemList where name='dropped tool'")"
check "its icon beside the others: 48 x 48 RGBA, transparent corners; the staging file moved" "48 48 srgba 0 0 0 0 no" \
  "$(identify -format '%w %h %[channels] %[fx:p{0,0}.a] %[fx:p{47,0}.a] %[fx:p{0,47}.a] %[fx:p{47,47}.a]' \
     "$work/prog/App/icons/icon-3.png" 2>&1) $([ -e "$work/prog/App/icons/icon-0.png" ] && echo yes || echo no)"
exit $fail
