#!/usr/bin/env bash
# The store across program runs, through vantrell-call: each call is a new process.
# Usage: cli_store_test.sh WORKDIR COMMAND...   (COMMAND runs vantrell-call, maybe under Wine)
set -u
work=$1; shift
call() { "$@" | tr -d '\r'; }
. "$(dirname "$0")/checks.sh"
envelope() { echo "{\"data\":$1,\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}"; }

rm -rf "$work" && mkdir -p "$work/empty"
dir="$work/empty"
menus='{"count":4,"menuList":[{"id":2,"className":"本地游戏"},{"id":3,"className":"通用工具"},{"id":4,"className":"网络应用"},{"id":5,"className":"学习软件"}]}'
check "fresh folder lists the default categories" "$(envelope "$menus")" \
  "$(call "$@" --dir "$dir" '{"className":"DB","fnName":"getMenuList"}')"
# The template's five pages, and one page each for the two tables find by typing adds.
check "the store file was written" "28672" "$(stat -c %s "$dir/Bin/Data.db" 2>/dev/null)"
check "its schema as the sqlite3 shell reads it" \
  "CREATE TABLE menuList (id INT, className CHAR (255));
CREATE TABLE itemList (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT, param TEXT, route TEXT, exec TEXT, className TEXT, execNum TEXT, icon TEXT, webpage TEXT);
CREATE TABLE sqlite_sequence(name,seq);
CREATE TABLE itemAlias (name TEXT NOT NULL, alias TEXT NOT NULL);
CREATE TABLE learnedPick (query TEXT NOT NULL, name TEXT NOT NULL, time INTEGER NOT NULL);" "$(sqlite3 "$dir/Bin/Data.db" .schema)"
check "its rows as the sqlite3 shell reads them" "1|2|通用工具
2|4|学习软件
3|3|网络应用
4|1|本地游戏
itemList|283" "$(sqlite3 "$dir/Bin/Data.db" 'select rowid, id, className from menuList; select * from sqlite_sequence')"

add='{"className":"DB","fnName":"addItem","param":"{\"name\":\"Tom'"'"'s \\\\ 中文\",\"webpage\":\"1\",\"route\":\"/r\",\"exec\":\"e\",\"className\":\"本地游戏\",\"icon\":\"5\"}"}'
check "addItem" "$(envelope '"\u006F\u006B"')" "$(call "$@" --dir "$dir" "$add")"
item='{"count":1,"itemList":[{"webpage":"1","param":"","route":"/r","name":"Tom'"'"'s \\ 中文","exec":"e","className":"本地游戏","execNum":0,"icon":"5"}]}'
check "the item survives a restart" "$(envelope "$item")" "$(call "$@" --dir "$dir" '{"className":"DB","fnName":"getItemList"}')"
check "first item id" "284" "$(sqlite3 "$dir/Bin/Data.db" 'select id from itemList')"
check "integrity" "ok" "$(sqlite3 "$dir/Bin/Data.db" 'pragma integrity_check')"

rm "$dir/Bin/Data.db"
check "a deleted store file comes back as the template" "$(envelope '{"count":0}')" \
  "$(call "$@" --dir "$dir" '{"className":"DB","fnName":"getItemList"}')"

mkdir -p "$work/blocked" && echo "not a folder" > "$work/blocked/Bin"
check "no connection: empty category list" "$(envelope '{"count":0}')" \
  "$(call "$@" --dir "$work/blocked" '{"className":"DB","fnName":"getMenuList"}')"
check "no connection: empty item list" "$(envelope '{"count":0}')" \
  "$(call "$@" --dir "$work/blocked" '{"className":"DB","fnName":"getItemList"}')"
exit $fail
