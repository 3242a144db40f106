#!/usr/bin/env bash
# A damaged store at start-up, on the shipped page: with Bin/Data.db cut short, the page
# loads, tells the user in a dialog that the file was damaged, kept and what was recovered,
# and shows the recovered categories and items; the damaged file is kept beside the store.
# Usage: heal_test.sh WORKDIR STAGEDIR   (run inside an X session)
set -u
work=$1 stage=$2
. "$(dirname "$0")/../checks.sh"
fresh_program "$work" "$stage"
"$work/prog/vantrell-call" --dir "$work/prog" '{"className":"DB","fnName":"getMenuList"}' > /dev/null
store="$work/prog/Bin/Data.db"
fill_store "$store"
truncate -s $((($(sqlite3 "$store" 'pragma page_count') - 1) * 4096)) "$store"
cp "$store" "$work/damaged"

cat > "$work/heal_test.js" <<'JS'
setTimeout(function () {
  report('dialog ' + document.getElementById('dialog-title').textContent + '|' +
         (document.getElementById('dialog-layer').hidden ? 'hidden' : 'shown'));
  report('told ' + document.getElementById('dialog-body').textContent);
  report('menus ' + window.ui.menuNames().join(','));
  report('items ' + window.ui.itemsOf('恢复 測試').length);
  report('done');
}, 300);
JS
start_program "$work" "$work/heal_test.js"
waitfor "$out" 'REPORT done'
stop "$program"
kept=$(find "$work/prog/Bin" -name 'Data.db.damaged-*')
check "the page loads and tells the user" "数据文件已损坏|shown" "$(report "$out" dialog)"
items=$(sqlite3 "$store" 'select count(*) from itemList')
check "what was recovered, named" "数据文件已损坏，原文件已另存为 $(basename "$kept")；从中恢复了 5 个分类、$items 个项目。" \
  "$(report "$out" told)"
check "the recovered categories show" "本地游戏,通用工具,网络应用,学习软件,恢复 測試" "$(report "$out" menus)"
check "most items were recovered, and show" "yes $items" \
  "$([ "$items" -gt 100 ] && [ "$items" -lt 200 ] && echo yes) $(report "$out" items)"
check "the damaged file is kept as it was" "kept" "$(cmp -s "$kept" "$work/damaged" && echo kept)"
exit $fail
