// ItemStore: connect (with the template, healing a damaged store) and the category and item
// operations.
#include "store/item_store.h"

#include <algorithm>
#include <ctime>

#include "common/numbers.h"
#include "common/paths.h"
#include "common/texts.h"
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

// The template's four categories (ids 1 to 4) named in the language in force: a store made
// under English starts with English names. Only a store just made from the template is named;
// one that exists keeps its names.
bool nameDefaultCategories(SqliteDb& db) {
  using texts::Text;
  const Text names[] = {Text::DefaultCategory1, Text::DefaultCategory2, Text::DefaultCategory3, Text::DefaultCategory4};
  bool ok = true;
  // A name that is the template's already is not written: the file stays the template's.
  for (int id = 1; id <= 4; ++id) {
    const std::string name = q(texts::tr(names[id - 1]));
    std::string sql = "update menuList set className='";
    sql += name;
    sql += "' where id=" + std::to_string(id);
    sql += " and className<>'";
    sql += name;
    sql += "'";
    ok = db.execute(sql) && ok;
  }
  return ok;
}

constexpr int storeBusyTimeoutMs = 3000;

// The columns of a damaged store read back, in the order they are written again.
const char* const menuColumns = "[id],[className]";
const char* const itemColumns = "[id],[name],[param],[route],[exec],[className],[execNum],[icon],[webpage]";
constexpr int itemColumnCount = 9;
constexpr int64_t rowsProbedPastDamage = 100000;

using Rows = std::vector<std::vector<std::string>>;

bool stepFailed(SqliteDb& db) {
  const int code = db.errorCode();
  return code != sqlite::OK && code != sqlite::ROW && code != sqlite::DONE;
}

// Every row of the table that SQLite can still read: a scan in rowid order, and when damage
// stops it, each further rowid looked up on its own, so that rows past a bad page are found.
void readRows(SqliteDb& db, const std::string& table, const std::string& columns, int count, Rows& out) {
  const std::string select = "select rowid," + columns + " from " + table;
  auto take = [&](SqliteStmt& stmt) {
    std::vector<std::string> row;
    for (int i = 1; i <= count; ++i) row.push_back(stmt.columnText(i));
    out.push_back(std::move(row));
  };
  int64_t last = 0;
  SqliteStmt scan = db.query(select + " order by rowid");
  while (scan.next()) {
    last = scan.columnInt64(0);
    take(scan);
  }
  const bool stopped = stepFailed(db);
  scan.finalize();
  if (!stopped) return;
  SqliteStmt top = db.query("select max(rowid) from " + table);
  const int64_t highest = top.next() ? top.columnInt64(0) : 0;
  top.finalize();
  for (int64_t id = last + 1; id <= std::min(highest, last + rowsProbedPastDamage); ++id) {
    SqliteStmt one = db.query(select + " where rowid=" + std::to_string(id));
    if (one.next()) take(one);
    one.finalize();
  }
}

std::string valuesOf(const std::vector<std::string>& row) {
  std::string values;
  for (const std::string& v : row) values += (values.empty() ? "'" : ",'") + q(v) + "'";
  return values;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", local);
  return text;
}

}  // namespace

std::string ItemStore::filePath() const { return paths::join(runDirectory_, "Bin/Data.db"); }

bool ItemStore::connect() {
  const std::string path = filePath();
  bool made = false;
  if (!files::exists(path)) {
    files::makeDirectory(paths::join(runDirectory_, "Bin"));
    // Whole or not at all: a half-written store file would never be written again.
    made = files::createWhole(path, store_template, store_template_size);
    traceInfo("写出数据库文件!" + path);
  }
  bool ok = connection_.open(path, "", 0);
  if (ok && made) nameDefaultCategories(connection_);
  // Another reader of the file (a backup, the sqlite3 shell) holds its lock for a moment:
  // wait for it rather than fail the user's change.
  if (ok) connection_.setBusyTimeout(storeBusyTimeoutMs);
  const int refused = connection_.openError();
  const Health health = ok                                                        ? examine()
                        : refused == sqlite::NOTADB || refused == sqlite::CORRUPT ? Health::Damaged
                                                                                  : Health::Unknown;
  if (health == Health::Damaged) ok = heal();
  if (ok && health != Health::Unknown) makeFindTables();
  traceInfo(std::string("打开数据库 -> ") + word(ok) + " -> File:" + path);
  return ok;
}

bool ItemStore::openBeside() {
  const std::string path = filePath();
  if (!files::exists(path) || !connection_.open(path, "", 0)) return false;
  connection_.setBusyTimeout(storeBusyTimeoutMs);
  return true;
}

bool ItemStore::makeFindTables() {
  return connection_.execute("create table if not exists itemAlias (name TEXT NOT NULL, alias TEXT NOT NULL)") &&
         connection_.execute(
             "create table if not exists learnedPick (query TEXT NOT NULL, name TEXT NOT NULL, time INTEGER NOT NULL)");
}

std::string ItemStore::takeNotice() {
  std::string notice;
  notice.swap(notice_);
  return notice;
}

// Damaged: SQLite says the file is no database or corrupt, quick_check finds a fault, or the
// two tables are gone. Unknown: the check itself could not run (a lock held too long, a read
// that failed), which says nothing about the file.
ItemStore::Health ItemStore::examine() {
  bool prepared = false;
  SqliteStmt check = connection_.query("pragma quick_check", &prepared);
  const bool answered = prepared && check.next();
  const std::string verdict = answered ? check.columnText(0) : std::string();
  const int code = connection_.errorCode();
  check.finalize();
  if (!answered) return code == sqlite::NOTADB || code == sqlite::CORRUPT ? Health::Damaged : Health::Unknown;
  if (verdict != "ok") return Health::Damaged;
  SqliteStmt tables =
      connection_.query("select count(*) from sqlite_master where type='table' and name in ('menuList','itemList')");
  const int found = tables.next() ? tables.columnInt(0) : -1;
  tables.finalize();
  return found == 2 ? Health::Sound : found >= 0 ? Health::Damaged : Health::Unknown;
}

bool ItemStore::heal() {
  healed_ = true;
  const std::string path = filePath();
  connection_.close();
  std::string kept = path + ".damaged-" + timeStamp();
  for (int n = 2; files::exists(kept); ++n) kept = path + ".damaged-" + timeStamp() + "-" + std::to_string(n);
  if (!files::moveFile(path, kept)) {
    notice_ = texts::tr(texts::Text::StoreDamagedNotKept, {path});
    traceError(notice_);
    return false;
  }
  // Its journal belongs to it: SQLite reads the kept copy as the store was.
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    if (files::exists(path + suffix)) files::moveFile(path + suffix, kept + suffix);

  // Opened by hand: a schema SQLite cannot parse whole (a table's pages cut off) must not hide
  // the tables whose pages are there, and the usual open reads the schema first.
  Rows menus, items;
  SqliteDb damaged;
  sqlite::Db* handle = nullptr;
  if (sqlite::open_v2(sqlite::toUtf8(kept).c_str(), &handle, sqlite::OPEN_READWRITE, nullptr) == sqlite::OK) {
    damaged.attachHandle(handle);
    damaged.execute("pragma writable_schema=on");
    readRows(damaged, "menuList", menuColumns, 2, menus);
    readRows(damaged, "itemList", itemColumns, itemColumnCount, items);
    damaged.close();
  } else {
    sqlite::close(handle);
  }

  const bool fresh = files::createWhole(path, store_template, store_template_size) && connection_.open(path, "", 0);
  if (fresh) connection_.setBusyTimeout(storeBusyTimeoutMs);
  bool restored = fresh && connection_.execute("begin immediate");
  // The recovered categories replace the template's; with none recovered its four stay.
  if (restored && !menus.empty()) restored = connection_.execute("delete from menuList");
  if (restored && menus.empty()) restored = nameDefaultCategories(connection_);
  for (const auto& row : menus)
    restored = restored && connection_.execute(std::string("insert into menuList(") + menuColumns + ") values(" +
                                               valuesOf(row) + ")");
  for (const auto& row : items)
    restored = restored && connection_.execute(std::string("insert into itemList(") + itemColumns + ") values(" +
                                               valuesOf(row) + ")");
  if (restored) restored = connection_.execute("commit");
  if (fresh && !restored) connection_.execute("rollback");
  const std::string keptName = files::fileNamePart(kept);
  notice_ = texts::tr(texts::Text::StoreDamagedKept, {keptName});
  if (restored)
    notice_ += texts::tr(texts::Text::StoreRecovered, {std::to_string(menus.size()), std::to_string(items.size())});
  else
    notice_ += texts::tr(fresh ? texts::Text::StoreNotRecovered : texts::Text::StoreNotWritten);
  traceError(notice_);
  return fresh;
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

int64_t ItemStore::countItemsOfMenu(const std::string& className) {
  SqliteStmt stmt = connection_.query("select count(*) from itemList where className='" + q(className) + "'");
  const int64_t n = stmt.next() ? stmt.columnInt64(0) : 0;
  stmt.finalize();
  return n;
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

void ItemStore::loadAliases(std::vector<Alias>& aliases) {
  SqliteStmt stmt = connection_.query("select name, alias from itemAlias order by rowid");
  while (stmt.next()) aliases.push_back({stmt.columnText(0), stmt.columnText(1)});
  stmt.finalize();
}

bool ItemStore::setAliases(const std::string& name, const std::vector<std::string>& aliases) {
  return atomically([&] {
    bool ok = connection_.execute("delete from itemAlias where name='" + q(name) + "'");
    for (const std::string& a : aliases)
      ok = ok && connection_.execute("insert into itemAlias(name, alias) values('" + q(name) + "','" + q(a) + "')");
    return ok;
  });
}

void ItemStore::loadPicks(std::vector<Pick>& picks) {
  SqliteStmt stmt = connection_.query("select query, name, time from learnedPick order by rowid");
  while (stmt.next()) picks.push_back({stmt.columnText(0), stmt.columnText(1), stmt.columnInt64(2)});
  stmt.finalize();
}

// The newest picks are kept; the oldest go once there are more than maxPicks.
bool ItemStore::addPick(const std::string& query, const std::string& name, int64_t time) {
  return atomically([&] {
    return connection_.execute("insert into learnedPick(query, name, time) values('" + q(query) + "','" + q(name) +
                               "'," + std::to_string(time) + ")") &&
           connection_.execute("delete from learnedPick where rowid <= (select max(rowid) from learnedPick) - " +
                               std::to_string(maxPicks));
  });
}

bool ItemStore::clearPicks() { return connection_.execute("delete from learnedPick"); }

bool ItemStore::forgetItem(const std::string& name) {
  return connection_.execute("delete from itemAlias where name='" + q(name) + "'") &&
         connection_.execute("delete from learnedPick where name='" + q(name) + "'");
}

bool ItemStore::forgetItemsOfMenu(const std::string& className) {
  const std::string names = "(select name from itemList where className='" + q(className) + "')";
  return connection_.execute("delete from itemAlias where name in " + names) &&
         connection_.execute("delete from learnedPick where name in " + names);
}

bool ItemStore::renameInFind(const std::string& name, const std::string& newName) {
  if (name == newName) return true;
  return connection_.execute("update itemAlias set name='" + q(newName) + "' where name='" + q(name) + "'") &&
         connection_.execute("update learnedPick set name='" + q(newName) + "' where name='" + q(name) + "'");
}
