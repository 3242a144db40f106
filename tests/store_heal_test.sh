#!/usr/bin/env bash
# A damaged store file at start-up, through vantrell-call (each call a new process): not a
# database (random bytes, zeros, nothing at all), cut short, or with a page of items wiped.
# Each time the damaged file is kept byte for byte as Bin/Data.db.damaged-<time>, a fresh store
# holds exactly the categories and items SQLite could still read (the template's categories
# when none could be; the item pages' own counts say which), it passes integrity_check, the page is told once (getSettings' storeNotice), and
# the next start finds nothing to heal.
# Usage: store_heal_test.sh WORKDIR COMMAND...   (COMMAND runs vantrell-call, maybe under Wine)
set -u
work=$1; shift
cmd=("$@")
. "$(dirname "$0")/checks.sh"
rm -rf "$work" && mkdir -p "$work/good"
request() { printf '{"className":"%s","fnName":"%s"}' "$1" "$2"; }
data() {  # dir, class, function, python expression of the reply's data d
  "${cmd[@]}" --dir "$1" "$(request "$2" "$3")" | tr -d '\r' |
    python3 -c "import json, sys; d = json.load(sys.stdin)['data']; print($4)"
}

# A store of 5 categories and 200 items (fill_store in checks.sh).
data "$work/good" DB getMenuList 'd["count"]' > /dev/null
good="$work/good/Bin/Data.db"
fill_store "$good"
pages=$(sqlite3 "$good" 'pragma page_count')
size=$(stat -c %s "$good")
rows() { sqlite3 "$1" "select 'menu', id, className from menuList; select 'item', * from itemList" | LC_ALL=C sort; }
rows "$good" > "$work/good.rows"

# The items of the good store on page P (1-based) when it is one of their leaf pages, else 0:
# what damage to that page alone takes away.
leaf_rows() { sqlite3 "$good" "select coalesce(sum(ncell), 0) from dbstat where name = 'itemList' and pagetype = 'leaf' and pageno = $1"; }
total=$(sqlite3 "$good" 'select count(*) from itemList')
highest=$(sqlite3 "$good" 'select max(id) from itemList')
last_leaf=$(sqlite3 "$good" "select pageno from dbstat where name = 'itemList' and pagetype = 'leaf' order by path desc limit 1")

# One case: a copy of the good store damaged by DAMAGE (a command on $f), then started.
case_() {  # name, damage, expected "categories items"
  local name=$1 dir="$work/$1" f kept
  mkdir -p "$dir/Bin" && f="$dir/Bin/Data.db" && cp "$good" "$f"
  eval "$2"
  cp "$f" "$work/$name.damaged"
  local notice
  notice=$(data "$dir" Settings getSettings 'd.get("storeNotice", "")')
  kept=$(find "$dir/Bin" -name 'Data.db.damaged-*' | head -n 1)
  check "$name: the damaged file is kept as it was" "kept" "$(cmp -s "$kept" "$work/$name.damaged" && echo kept)"
  check "$name: the fresh store is sound" "ok" "$(sqlite3 "$f" 'pragma integrity_check')"
  local menus items
  menus=$(data "$dir" DB getMenuList 'd["count"]')
  items=$(data "$dir" DB getItemList 'd["count"]')
  check "$name: categories and items recovered, every readable row" "$3" "$menus $items"
  check "$name: the user is told, with the counts" "yes" \
    "$([[ $notice == *"已另存为 $(basename "$kept")"*"恢复了 "*" 个分类、$items 个项目。" ]] && echo yes || echo "$notice")"
  check "$name: only rows of the damaged store" "" \
    "$(rows "$f" | grep '^item' | LC_ALL=C comm -23 - <(grep '^item' "$work/good.rows"))"
  check "$name: the next start finds nothing to heal" "|1" \
    "$(data "$dir" Settings getSettings 'd.get("storeNotice", "")')|$(find "$dir/Bin" -name 'Data.db.damaged-*' | wc -l)"
}

case_ garbage "head -c $size /dev/urandom > \"\$f\"" "4 0"
case_ zeros "head -c $size /dev/zero > \"\$f\"" "4 0"
case_ empty ": > \"\$f\"" "4 0"
case_ cut-3000 "truncate -s 3000 \"\$f\"" "4 0"
case_ cut-half "truncate -s $((pages / 2 * 4096)) \"\$f\"" "5 0"
case_ cut-last-page "truncate -s $(((pages - 1) * 4096)) \"\$f\"" "5 $((total - $(leaf_rows "$pages")))"
# The second page from the end wiped: the rows past it are found one by one, the last among them.
case_ wiped-page "dd if=/dev/zero of=\"\$f\" bs=4096 seek=$((pages - 2)) count=1 conv=notrunc status=none" \
  "5 $((total - $(leaf_rows $((pages - 1)))))"
[ "$last_leaf" != $((pages - 1)) ] &&
  check "wiped-page: the highest row, on a sound page, comes back" "$highest" \
    "$(sqlite3 "$work/wiped-page/Bin/Data.db" 'select max(id) from itemList')"

# The template's categories are restored when none could be read; a sound store is left alone.
check "a sound store is not touched" "|0" \
  "$(data "$work/good" Settings getSettings 'd.get("storeNotice", "")')|$(find "$work/good/Bin" -name 'Data.db.damaged-*' | wc -l)"
exit $fail
