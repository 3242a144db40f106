// SqliteStmt: preparing, binding, stepping with a row position, and the column readers.
#include "sqlite/sqlite_stmt.h"

#include <climits>
#include <cstdio>

#include "common/numbers.h"
#include "platform/events.h"

// SQLite does not test every handle for null: these calls do it first.
int64_t SqliteStmt::lastInsertRowid() { return db_ ? sqlite::last_insert_rowid(db_) : 0; }

// Both counters read the connection, so they reflect whatever ran on it last, not only this
// statement.
int SqliteStmt::changes() { return db_ ? sqlite::changes(db_) : 0; }

int SqliteStmt::errorCode() { return sqlite::errcode(db_); }

std::string SqliteStmt::errorMessage() {
  std::string message = sqlite::fromUtf8(sqlite::errmsg(db_));
  return message == "not an error" ? std::string() : message;
}

// Sets only the raw handle; prepare also needs connection_, which only bindConnection fills. A
// null handle gives false.
bool SqliteStmt::attachConnectionHandle(sqlite::Db* handle) {
  db_ = handle;
  return sqlite::errcode(handle) != sqlite::NOMEM;
}

bool SqliteStmt::attachStatementHandle(sqlite::Stmt* stmt) {
  stmt_ = stmt;
  return isPrepared();
}

bool SqliteStmt::bindConnection(SqliteDb& db) {
  db_ = db.handle();
  return connection_.attachHandle(db_);
}

bool SqliteStmt::prepare(const std::string& text, int isSql) {
  if (!connection_.isUsable()) return false;
  finalize();
  // With isSql other than 1 the text is a table name: "items" becomes "select * from items".
  const std::string utf8 = sqlite::toUtf8(isSql == 1 ? text : "select * from " + text);
  if (sqlite::prepare_v2(db_, utf8.empty() ? nullptr : utf8.c_str(), utf8.empty() ? 0 : int(utf8.size() + 1),
                         &stmt_, nullptr) != sqlite::OK)
    return false;
  // run steps once and resets, so a statement with effects takes effect here and a query restarts
  // before its first row.
  return run();
}

bool SqliteStmt::run(const std::vector<BindValue>& values) {
  if (!stmt_) return false;
  // A failing bind clears every binding but does not stop the run or change its result.
  for (const BindValue& v : values) bind(v);
  row_ = 0;
  int rc = sqlite::step(stmt_);
  // ROW and DONE both count as success; the reset keeps the bindings, so next repeats the
  // statement with them.
  if (rc != sqlite::ROW && rc != sqlite::DONE) return false;
  sqlite::reset(stmt_);
  return true;
}

bool SqliteStmt::bind(const BindValue& value) {
  if (!stmt_) return false;
  long long number = textToInt(value.key);
  // A key whose number lies in 1..INT_MAX is the index; any other is looked up as a name, and an
  // unknown name gives index 0, which SQLite refuses.
  int index = number >= 1 && number <= INT_MAX ? int(number) : parameterIndex(value.key);
  int rc = sqlite::OK;
  switch (value.type) {
    case 1:
      // Values that fit 32 bits bind as int; 3000000000 takes the int64 path.
      rc = value.intValue >= INT_MIN && value.intValue <= INT_MAX
               ? sqlite::bind_int(stmt_, index, int(value.intValue))
               : sqlite::bind_int64(stmt_, index, value.intValue);
      break;
    case 2: rc = sqlite::bind_double(stmt_, index, value.realValue); break;
    case 3: {
      const std::string utf8 = sqlite::toUtf8(value.textValue);
      // TRANSIENT makes SQLite copy the bytes, needed because utf8 ends with this block; empty
      // text goes as a null pointer, which SQLite binds as NULL, not as an empty text.
      rc = sqlite::bind_text(stmt_, index, utf8.empty() ? nullptr : utf8.data(), int(utf8.size()), sqlite::TRANSIENT);
      break;
    }
    case 4:
      rc = sqlite::bind_blob(stmt_, index, value.blobValue.empty() ? nullptr : value.blobValue.data(),
                             int(value.blobValue.size()), sqlite::TRANSIENT);
      break;
    case 5: rc = sqlite::bind_null(stmt_, index); break;
    // An unknown type binds nothing and still gives true.
    default: break;
  }
  if (rc != sqlite::OK) {
    clearBindings();
    return false;
  }
  return true;
}

int SqliteStmt::parameterCount() { return stmt_ ? sqlite::bind_parameter_count(stmt_) : 0; }

std::string SqliteStmt::parameterName(int index) {
  return stmt_ ? sqlite::fromUtf8(sqlite::bind_parameter_name(stmt_, index)) : std::string();
}

int SqliteStmt::parameterIndex(const std::string& name) {
  return stmt_ ? sqlite::bind_parameter_index(stmt_, sqlite::toUtf8(name).c_str()) : 0;
}

bool SqliteStmt::clearBindings() { return stmt_ && sqlite::clear_bindings(stmt_) == sqlite::OK; }

bool SqliteStmt::reset() { return sqlite::reset(stmt_) == sqlite::OK; }

bool SqliteStmt::next() {
  if (sqlite::step(stmt_) == sqlite::ROW) {
    ++row_;
    return true;
  }
  // Any other result, the end or an error, sets the position to -1.
  row_ = -1;
  return false;
}

int SqliteStmt::countRemainingRows() {
  // Counts the rows after the current one by stepping through them, ending at position -1.
  int count = 0;
  while (next()) {
    ++count;
    processPendingEvents();
  }
  return count;
}

bool SqliteStmt::seek(int row) {
  if (row < 0) {
    reset();
    row_ = -1;
    return false;
  }
  // Going back, or starting from -1, restarts before the first row; going forward steps on. From
  // row 5, seek(3) resets and steps three times, seek(7) steps twice.
  if (row < row_ || row_ < 0) {
    if (!reset()) {
      row_ = -1;
      return false;
    }
    row_ = 0;
  }
  while (row_ < row) {
    if (!next()) {  // past the last row
      reset();
      return false;
    }
    processPendingEvents();
  }
  return true;
}

int SqliteStmt::columnCount() { return stmt_ ? sqlite::column_count(stmt_) : 0; }

std::string SqliteStmt::columnName(int index) {
  return stmt_ ? sqlite::fromUtf8(sqlite::column_name(stmt_, index)) : std::string();
}

int SqliteStmt::tableColumnNames(const std::string& table, std::vector<std::string>& names) {
  // Mode 2 selects every column of the table and runs it once; a failed prepare leaves no
  // statement and so no names. The statement is finalized at the end.
  prepare(table, 2);
  names.clear();
  int count = columnCount();
  for (int i = 0; i < count; ++i) names.push_back(columnName(i));
  finalize();
  return count;
}

std::string SqliteStmt::sql() { return stmt_ ? sqlite::fromUtf8(sqlite::sql(stmt_)) : std::string(); }

std::string SqliteStmt::columnText(int index) {
  if (!readable(index)) return {};
  auto text = reinterpret_cast<const char*>(sqlite::column_text(stmt_, index));
  // Read after column_text, so it gives the UTF-8 length; a negative count is taken as 0.
  int bytes = sqlite::column_bytes(stmt_, index);
  return sqlite::fromUtf8(text, size_t(bytes > 0 ? bytes : 0));
}

int32_t SqliteStmt::columnInt(int index) { return readable(index) ? sqlite::column_int(stmt_, index) : 0; }

int64_t SqliteStmt::columnInt64(int index) { return readable(index) ? sqlite::column_int64(stmt_, index) : 0; }

float SqliteStmt::columnFloat(int index) { return float(columnDouble(index)); }

double SqliteStmt::columnDouble(int index) { return readable(index) ? sqlite::column_double(stmt_, index) : 0.0; }

std::string SqliteStmt::columnBlob(int index) {
  if (!readable(index)) return {};
  auto data = static_cast<const char*>(sqlite::column_blob(stmt_, index));
  int bytes = sqlite::column_bytes(stmt_, index);
  return data && bytes > 0 ? std::string(data, size_t(bytes)) : std::string();
}

bool SqliteStmt::columnBool(int index) {
  const std::string t = columnText(index);
  // The match is exact: "TRUE", "Yes" and "0" all give false.
  return t == "1" || t == "yes" || t == "on" || t == "true" || t == "真";
}

// Accepts "YYYY-MM-DD", with " HH:MM", " HH:MM:SS" or fractions after it; "T" or a blank
// between date and time; "/" as well as "-" in the date.
DateTime SqliteStmt::columnDateTime(int index) {
  const std::string t = columnText(index);
  DateTime d, minimum;
  char s1 = 0, s2 = 0;
  int used = 0;
  // %n records how many characters the date used; both separators must be the same, "-" or "/", so
  // a mix is refused.
  if (std::sscanf(t.c_str(), "%4d%c%2d%c%2d%n", &d.year, &s1, &d.month, &s2, &d.day, &used) != 5 ||
      s1 != s2 || (s1 != '-' && s1 != '/'))
    return minimum;
  std::string rest = t.substr(size_t(used));
  if (!rest.empty()) {
    if (rest[0] != ' ' && rest[0] != 'T') return minimum;
    // Hour and minute are required, seconds are optional, and anything after them, fractions
    // included, is ignored; unread fields stay 0.
    int fields = std::sscanf(rest.c_str() + 1, "%2d:%2d:%2d", &d.hour, &d.minute, &d.second);
    if (fields < 2) return minimum;
  }
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool valid = d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= days[d.month - 1] &&
               d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second < 60;
  return valid ? d : minimum;
}

bool SqliteStmt::finalize() {
  if (!stmt_) return true;
  int rc = sqlite::finalize(stmt_);
  // Cleared whatever finalize answers, so a second call gives true without calling SQLite.
  stmt_ = nullptr;
  return rc == sqlite::OK;
}
