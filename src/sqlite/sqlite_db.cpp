// SqliteDb: the connection, its SQL runner and the schema helpers that build SQL from names.
//
// Divided into: opening and closing; running SQL; the statement producers (query, prepare,
// listTables); the schema, transaction and maintenance helpers, which insert names unchanged
// (callers pass fixed names, never page input).
#include "sqlite/sqlite_db.h"

#include "platform/files.h"
#include "sqlite/sqlite_stmt.h"

namespace {

// An empty text goes to SQLite as a null pointer.
const char* orNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

// --- opening and closing ---

bool SqliteDb::open(const std::string& path, const std::string& password, int createMode) {
  // Taken before any open, since opening with the create flag makes the file; it then decides
  // between keying an existing file and setting the key of a new one.
  const bool existed = !path.empty() && files::exists(path);
  openError_ = sqlite::OK;
  // An empty path opens an in-memory database, which counts as not existing and so takes the rekey
  // branch.
  const std::string name = sqlite::toUtf8(path.empty() ? std::string(":memory:") : path);
  // A failed open still hands out a connection, which must be closed all the same.
  auto failed = [this] {
    // With no handle there is no connection to ask, so NOMEM is recorded; closing a null handle is
    // harmless in SQLite, so both cases share this path.
    openError_ = handle_ ? sqlite::errcode(handle_) : sqlite::NOMEM;
    sqlite::close(handle_);
    handle_ = nullptr;
    return false;
  };
  // Only createMode 1 makes a missing file, in a separate open with the create flag that is closed
  // at once; otherwise the read-write open below fails for a missing file.
  if (!path.empty() && createMode == 1 && !existed) {
    if (sqlite::open_v2(name.c_str(), &handle_, sqlite::OPEN_READWRITE | sqlite::OPEN_CREATE, nullptr) != sqlite::OK)
      return failed();
    sqlite::close(handle_);
    handle_ = nullptr;
  }
  if (sqlite::open_v2(name.c_str(), &handle_, sqlite::OPEN_READWRITE, nullptr) != sqlite::OK) return failed();
  const int keyLength = int(password.size());
  if (existed) {
    // Builds without the encryption entry points need no key call for an empty password.
    if (!password.empty() || sqlite::hasEntry("sqlite3_key")) sqlite::key(handle_, orNull(password), keyLength);
    // A file that is no database fails here: no connection stays behind.
    return exec("PRAGMA synchronous = OFF") || failed();
  }
  // A new file or in-memory database gets the password through rekey, skipped only when it is
  // empty and the library lacks the rekey entry; the result is not checked, so open still gives
  // true.
  if (!password.empty() || sqlite::hasEntry("sqlite3_rekey")) sqlite::rekey(handle_, orNull(password), keyLength);
  return true;
}

bool SqliteDb::close() {
  if (!handle_) return true;
  // The handle is dropped whatever SQLite answers, so this object counts as closed even when false
  // is returned; copies made earlier keep the old handle.
  int rc = sqlite::close(handle_);
  handle_ = nullptr;
  return rc == sqlite::OK;
}

bool SqliteDb::attachHandle(sqlite::Db* handle) {
  // The handle is shared, not owned; a null one gives false because SQLite reports NOMEM for it.
  handle_ = handle;
  return isUsable();
}

bool SqliteDb::isUsable() { return sqlite::errcode(handle_) != sqlite::NOMEM; }

bool SqliteDb::changeKey(const std::string& password) {
  if (!handle_) return false;
  return sqlite::rekey(handle_, orNull(password), int(password.size())) == sqlite::OK;
}

// SQLite does not test every handle for null: these calls do it first.
bool SqliteDb::setBusyTimeout(int milliseconds) {
  return handle_ && sqlite::busy_timeout(handle_, milliseconds) == sqlite::OK;
}

// --- errors and counters ---

int SqliteDb::errorCode() { return handle_ ? sqlite::errcode(handle_) : 0; }

std::string SqliteDb::errorMessage() {
  if (!handle_) return {};
  std::string message = sqlite::fromUtf8(sqlite::errmsg(handle_));
  // SQLite's message after a successful call is "not an error"; it becomes empty so callers can
  // test with empty().
  return message == "not an error" ? std::string() : message;
}

std::string SqliteDb::libraryVersion() { return sqlite::libversion(); }

int SqliteDb::changes() { return handle_ ? sqlite::changes(handle_) : 0; }

int64_t SqliteDb::lastInsertRowid() { return isUsable() ? sqlite::last_insert_rowid(handle_) : 0; }

// --- running SQL ---

bool SqliteDb::exec(const std::string& sql) {
  // Kept before running, so lastSql also names a statement that failed.
  lastSql_ = sql;
  const std::string utf8 = sqlite::toUtf8(sql);
  // The message SQLite writes on failure is freed at once: errorMessage reads the
  // connection's own message, and copies of this object could not agree on who frees it.
  char* message = nullptr;
  // Several statements separated by semicolons all run in order; the first failure stops the rest
  // and gives false.
  int rc = sqlite::exec(handle_, orNull(utf8), &message);
  sqlite::free(message);
  return rc == sqlite::OK;
}

int32_t SqliteDb::insert(const std::string& sql) {
  // Gives the new row's rowid less one, so a row with rowid 1 gives 0, the same value as a failed
  // statement.
  return execute(sql) ? int32_t(lastInsertRowid() - 1) : 0;
}

void SqliteDb::interrupt() {
  if (handle_) sqlite::interrupt(handle_);
}

// --- statement producers ---

SqliteStmt SqliteDb::query(const std::string& sql, bool* ok) {
  lastSql_ = sql;
  SqliteStmt stmt;
  // bindConnection fills the statement's connection_, which its prepare needs; prepare then runs
  // the statement once and resets it, so an INSERT takes effect here and a SELECT restarts before
  // its first row.
  stmt.bindConnection(*this);
  bool prepared = stmt.prepare(sql, 1);
  if (ok) *ok = prepared;
  return stmt;
}

SqliteStmt SqliteDb::prepare(const std::string& sql, bool* ok) {
  lastSql_ = sql;
  const std::string utf8 = sqlite::toUtf8(sql);
  sqlite::Stmt* handle = nullptr;
  // The byte count includes the terminator, and empty text goes as a null pointer with length 0.
  // The statement is compiled but never stepped, and no connection_ is bound in it, so calling
  // prepare on the result later fails until bindConnection.
  int rc = sqlite::prepare_v2(handle_, orNull(utf8), utf8.empty() ? 0 : int(utf8.size() + 1), &handle, nullptr);
  // On failure SQLite leaves the handle null, so the result reports isPrepared false.
  if (ok) *ok = rc == sqlite::OK;
  SqliteStmt stmt;
  stmt.attachConnectionHandle(handle_);
  stmt.attachStatementHandle(handle);
  return stmt;
}

int SqliteDb::listTables(std::vector<std::string>& names, int includeSystem) {
  names.clear();
  const char* sql = includeSystem == 1
      ? "select name as title from sqlite_master where type='table'"
      : "select name as title from sqlite_master where type='table' and name not like('sqlite%')";
  SqliteDb other;
  // The local object shares the handle and does not close it when it ends.
  if (!other.attachHandle(handle_)) return 0;
  SqliteStmt stmt = other.prepare(sql);
  while (stmt.next())
    for (int i = 0; i < stmt.columnCount(); ++i) names.push_back(stmt.columnText(i));
  // Explicit, since SqliteStmt destruction never finalizes.
  stmt.finalize();
  return int(names.size());
}

// --- schema, transactions, maintenance ---

std::string SqliteDb::columnTypeClause(const ColumnDef& column) {
  switch (column.type) {
    // Each clause begins with a space so it follows the column name directly; an unknown type
    // gives a column with no declared type.
    case 1: case 2: case 3: case 4: case 8: return " INTEGER";
    case 6: case 7: return " REAL";
    case 9: case 10: case 12:
      // Type 9 with size 40 gives " TEXT(40)"; size 0 gives " TEXT".
      return column.size == 0 ? " TEXT" : " TEXT(" + std::to_string(column.size) + ")";
    case 11: return " BLOB";
    default: return {};
  }
}

std::string SqliteDb::columnConstraintClause(const ColumnDef& column) {
  std::string out;
  // The order matters: AUTOINCREMENT is valid only right after PRIMARY KEY. Flags 7 give " PRIMARY
  // KEY AUTOINCREMENT NOT NULL".
  if (column.flags & ColumnDef::PrimaryKey) out += " PRIMARY KEY";
  if (column.flags & ColumnDef::AutoIncrement) out += " AUTOINCREMENT";
  if (column.flags & ColumnDef::NotNull) out += " NOT NULL";
  // Parentheses let the default be an expression as well as a literal.
  if (!column.defaultValue.empty()) out += " DEFAULT (" + column.defaultValue + ")";
  return out;
}

bool SqliteDb::createTable(const std::string& name, const std::vector<ColumnDef>& columns) {
  std::string sql = "CREATE TABLE '" + name + "'";
  if (!columns.empty()) {
    sql += " (";
    for (const ColumnDef& c : columns) sql += c.name + columnTypeClause(c) + columnConstraintClause(c) + ",";
    // Each column ends with a comma and the last becomes the closing parenthesis: "a INTEGER,b
    // TEXT," ends as "a INTEGER,b TEXT)". With no columns no list is written and SQLite rejects
    // the statement.
    sql.back() = ')';
  }
  return exec(sql);
}

bool SqliteDb::clearTable(const std::string& name) { return exec("DELETE FROM '" + name + "'"); }

bool SqliteDb::dropTable(const std::string& name) { return exec("DROP TABLE IF EXISTS '" + name + "'"); }

bool SqliteDb::renameTable(const std::string& name, const std::string& newName) {
  return exec("ALTER TABLE '" + name + "' RENAME TO '" + newName + "'");
}

bool SqliteDb::tableExists(const std::string& name) {
  const std::string utf8 = sqlite::toUtf8(
      "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND tbl_name='" + name + "'");
  sqlite::Stmt* stmt = nullptr;
  sqlite::prepare_v2(handle_, utf8.c_str(), int(utf8.size() + 1), &stmt, nullptr);
  // COUNT(*) gives exactly one row, so one step reads the answer.
  sqlite::step(stmt);
  int count = sqlite::column_int(stmt, 0);
  sqlite::finalize(stmt);
  return count > 0;
}

bool SqliteDb::addColumn(const std::string& table, const ColumnDef& column) {
  return exec("ALTER TABLE '" + table + "' ADD COLUMN " + column.name + columnTypeClause(column) +
              columnConstraintClause(column));
}

bool SqliteDb::createIndex(const std::string& table, const std::string& columns, const std::string& indexName) {
  return exec("CREATE INDEX IF NOT EXISTS " + indexName + " ON " + table + "(" + columns + ")");
}

bool SqliteDb::dropIndex(const std::string& name) { return exec("DROP INDEX IF EXISTS " + name); }

bool SqliteDb::createView(const std::string& name, const std::string& select, bool temporary) {
  return exec(std::string("CREATE ") + (temporary ? "TEMPORARY " : "") + "VIEW " + name + " AS " + select);
}

bool SqliteDb::dropView(const std::string& name) { return exec("DROP VIEW " + name); }

bool SqliteDb::createTrigger(const std::string& table, const std::string& name, const std::string& body,
                             int timing, int event, const std::string& columns, bool temporary) {
  std::string sql = std::string("CREATE ") + (temporary ? "TEMPORARY " : "") + "TRIGGER " + name + " ";
  // Timing 1 and 2 give BEFORE and AFTER, any other value no keyword; events 0, 1 and 2 give
  // INSERT, DELETE and UPDATE, with OF and the columns only for UPDATE.
  if (timing == 1) sql += "BEFORE ";
  else if (timing == 2) sql += "AFTER ";
  if (event == 0) sql += "INSERT";
  else if (event == 1) sql += "DELETE";
  else if (event == 2) sql += "UPDATE " + (columns.empty() ? std::string() : " OF " + columns);
  // body goes between BEGIN and END as written, so each statement in it needs its closing
  // semicolon.
  return exec(sql + " ON " + table + " BEGIN " + body + " END");
}

bool SqliteDb::dropTrigger(const std::string& name) { return exec("DROP TRIGGER " + name); }
bool SqliteDb::beginTransaction() { return exec("BEGIN TRANSACTION"); }
bool SqliteDb::commitTransaction() { return exec("COMMIT TRANSACTION"); }
bool SqliteDb::rollbackTransaction() { return exec("ROLLBACK TRANSACTION"); }
bool SqliteDb::vacuum() { return exec("VACUUM"); }

bool SqliteDb::attachDatabase(const std::string& file, const std::string& alias) {
  return exec("ATTACH DATABASE  '" + file + "' AS " + alias);
}

bool SqliteDb::detachDatabase(const std::string& alias) { return exec("DETACH DATABASE " + alias); }
