// SqliteStmt: one prepared statement and its row position (0 before the first row, then
// 1, 2, ... for each row reached, -1 once a step gives no row). A plain value: copies share
// the statement; finalize is explicit and never implied by destruction.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sqlite/sqlite_db.h"

// The value for one parameter: key is its 1-based index in decimal, or its name with the
// prefix character. type: 1 integer, 2 real, 3 text, 4 blob, 5 null.
struct BindValue {
  std::string key;
  std::string blobValue;
  int64_t intValue = 0;
  std::string textValue;
  double realValue = 0;
  int type = 5;
};

struct DateTime {
  int year = 100, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const DateTime&) const = default;
};

class SqliteStmt {
public:
  int64_t lastInsertRowid();
  int changes();
  std::string errorMessage();
  int errorCode();
  bool attachConnectionHandle(sqlite::Db* handle);
  sqlite::Db* connectionHandle() const { return db_; }
  bool attachStatementHandle(sqlite::Stmt* stmt);
  bool prepare(const std::string& text, int isSql = 1);
  int rowNumber() const { return row_; }
  bool bindConnection(SqliteDb& db);
  int countRemainingRows();
  bool isPrepared() const { return stmt_ != nullptr; }
  bool run(const std::vector<BindValue>& values = {});
  bool bind(const BindValue& value);
  int parameterCount();
  std::string parameterName(int index);
  int parameterIndex(const std::string& name);
  bool clearBindings();
  bool reset();
  bool next();
  bool isBeforeFirst() const { return row_ == 0; }
  bool isAtEnd() const { return row_ == -1; }
  // Moves to row `row` in the numbering of next (1 is the first row, 0 before it), so that
  // rowNumber() then gives `row`. A negative row, or a row past the last, leaves the
  // statement reset at position -1 and gives false.
  bool seek(int row);
  int columnCount();
  std::string columnName(int index);
  int tableColumnNames(const std::string& table, std::vector<std::string>& names);
  std::string sql();
  std::string columnText(int index);
  int32_t columnInt(int index);
  int64_t columnInt64(int index);
  float columnFloat(int index);
  double columnDouble(int index);
  std::string columnBlob(int index);
  bool columnBool(int index);
  DateTime columnDateTime(int index);  // 0100-01-01 00:00:00 when there is none
  bool finalize();

private:
  bool readable(int index) const { return stmt_ && index >= 0; }

  sqlite::Db* db_ = nullptr;
  sqlite::Stmt* stmt_ = nullptr;
  int32_t row_ = 0;
  SqliteDb connection_;
};
