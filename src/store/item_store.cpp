// ItemStore: connect (with the template) and the category and item operations.
#include "store/item_store.h"

#include "common/numbers.h"
#include "common/paths.h"
#include "common/trace.h"
#include "platform/files.h"
#include "sqlite/sqlite_stmt.h"

ItemStore itemStore;

namespace {

// A value placed between single quotes: each quote doubled, nothing else changed.
std::string q(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 2);
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

const char* word(bool result) { return result ? "真" : "假"; }

constexpr int storeBusyTimeoutMs = 3000;

}  // namespace

std::string ItemStore::filePath() const { return paths::join(runDirectory_, "Bin/Data.db"); }

bool ItemStore::connect() {
  const std::string path = filePath();
  if (!files::exists(path)) {
    files::makeDirectory(paths::join(runDirectory_, "Bin"));
    // Whole or not at all: a half-written store file would never be written again.
    files::createWhole(path, store_template, store_template_size);
    traceInfo("写出数据库文件!" + path);
  }
  bool ok = connection_.open(path, "", 0);
  // Another reader of the file (a backup, the sqlite3 shell) holds its lock for a moment:
  // wait for it rather than fail the user's change.
  if (ok) connection_.setBusyTimeout(storeBusyTimeoutMs);
  traceInfo(std::string("打开数据库 -> ") + word(ok) + " -> File:" + path);
  return ok;
}

void ItemStore::loadItems(std::vector<ItemRecord>& items) {
  // Room for every row at once: growing a vector of thousands of records copies them anew.
  SqliteStmt rows = connection_.query("select count(*) from itemList");
  if (rows.next()) {
    int64_t n = rows.columnInt64(0);
    if (n > 0 && n < 10000000) items.reserve(items.size() + size_t(n));
  }
  rows.finalize();
  SqliteStmt stmt = connection_.query("select * from itemList");
  while (stmt.next()) {
    ItemRecord r;
    r.name = stmt.columnText(1);
    r.param = stmt.columnText(2);
    r.route = stmt.columnText(3);
    r.exec = stmt.columnText(4);
    r.className = stmt.columnText(5);
    r.execNum = int32_t(textToInt(stmt.columnText(6)));
    r.icon = int32_t(textToInt(stmt.columnText(7)));
    r.webpage = stmt.columnText(8) == "真";
    items.push_back(std::move(r));
  }
  stmt.finalize();
}

void ItemStore::loadMenuNames(std::vector<std::string>& names) {
  SqliteStmt stmt = connection_.query("select [className] from menuList order by id asc");
  while (stmt.next()) {
    std::string name = stmt.columnText(0);
    if (!name.empty()) names.push_back(std::move(name));
  }
  stmt.finalize();
}

bool ItemStore::insertMenu(const std::string& id, const std::string& className) {
  bool ok = connection_.execute("insert into menuList([id],[className]) values('" + q(id) + "','" +
                                q(className) + "')");
  traceInfo(std::string("添加游戏分类 -> ") + word(ok) + " -> " + className);
  return ok;
}

bool ItemStore::renameMenuRow(const std::string& className, const std::string& newName) {
  bool ok = connection_.execute("update menuList set className='" + q(newName) + "' where className='" +
                                q(className) + "'");
  traceInfo(std::string("修改游戏分类 -> ") + word(ok) + " ->" + className + ":" + newName);
  return ok;
}

bool ItemStore::setMenuId(const std::string& className, const std::string& id) {
  return connection_.execute("update menuList set id='" + q(id) + "' where className='" + q(className) + "'");
}

bool ItemStore::moveItemsToMenu(const std::string& className, const std::string& newName) {
  bool ok = connection_.execute("update itemList set className='" + q(newName) + "' where className='" +
                                q(className) + "'");
  traceInfo(std::string("修改游戏组分类 -> ") + word(ok) + " -> " + className + ":" + newName);
  return ok;
}

bool ItemStore::deleteMenuRow(const std::string& className) {
  bool ok = connection_.execute("delete from menuList where className='" + q(className) + "'");
  traceInfo(std::string("删除游戏分类 -> ") + word(ok) + " -> " + className);
  return ok;
}

std::string ItemStore::getItemField(const std::string& name, const std::string& column) {
  SqliteStmt stmt = connection_.query("select [" + column + "] from itemList where name='" + q(name) + "'");
  std::string value = stmt.next() ? stmt.columnText(0) : std::string();
  stmt.finalize();
  return value;
}

bool ItemStore::setItemField(const std::string& name, const std::string& column, const std::string& value) {
  bool ok = connection_.execute("update itemList set " + column + "='" + q(value) + "' where name='" + q(name) + "'");
  traceInfo(std::string("修改游戏 -> ") + word(ok) + " -> " + name + " -> " + column + ":" + value);
  return ok;
}

bool ItemStore::deleteItem(const std::string& name) {
  bool ok = connection_.execute("delete from itemList where name='" + q(name) + "'");
  if (!name.empty()) traceInfo(std::string("删除游戏 -> ") + word(ok) + " -> " + name);
  return ok;
}

bool ItemStore::deleteItemsOfMenu(const std::string& className) {
  bool ok = connection_.execute("delete from itemList where className='" + q(className) + "'");
  traceInfo(std::string("删除分类 -> ") + word(ok) + " -> " + className);
  return ok;
}

bool ItemStore::itemExists(const std::string& name) {
  SqliteStmt stmt = connection_.query("select * from itemList where name='" + q(name) + "'");
  bool exists = stmt.next() && !stmt.columnText(0).empty();
  stmt.finalize();
  return exists;
}

bool ItemStore::insertItem(const std::string& name, const std::string& webpage, const std::string& param,
                           const std::string& exec, const std::string& route, const std::string& className,
                           const std::string& icon) {
  if (name.empty() || route.empty() || icon.empty()) return false;
  if (itemExists(name)) return false;
  bool ok = connection_.execute(
      "insert into itemList([name],[webpage],[param],[exec],[route],[className],[icon],[execNum]) values('" +
      q(name) + "','" + q(webpage) + "','" + q(param) + "','" + q(exec) + "','" + q(route) + "','" +
      q(className) + "','" + q(icon) + "','0')");
  traceInfo("添加游戏 -> " + name);
  traceInfo("图标索引 -> " + icon);
  traceInfo(std::string("添加结果 -> ") + word(ok));
  return ok;
}

// The counter stays a decimal text, as the other columns are texts. What it holds is read as
// SQLite reads a number (none: 0), a negative count starts again from 0, and the count stops
// at the largest number a record's 32-bit execNum holds, so it never reads back negative.
bool ItemStore::addExecNum(const std::string& name) {
  if (!connection_.isUsable()) return false;
  SqliteStmt stmt = connection_.prepare(
      "update itemList set execNum = cast(min(max(cast(coalesce(execNum, '0') as integer), 0), 2147483646) + 1 "
      "as text) where name = ?1");
  BindValue value;
  value.key = "1";
  value.type = 3;
  value.textValue = name;
  // run binds, steps to the end and tells an error from a finished update; changes then counts
  // the rows of this update alone.
  bool ok = stmt.run({value}) && connection_.changes() > 0;
  stmt.finalize();
  traceInfo(std::string("启动次数 -> ") + word(ok) + " -> " + name);
  return ok;
}
