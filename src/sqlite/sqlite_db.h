// SqliteDb: one SQLite connection. A plain value: copies share the connection, destruction
// never closes it (close is explicit). Texts taken and given are program code page texts;
// toward SQLite they are UTF-8. Failures show only as false, 0 or empty results.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sqlite/sqlite_api.h"

class SqliteStmt;

// A column definition for the schema helpers.
struct ColumnDef {
  enum Flag { PrimaryKey = 1, AutoIncrement = 2, NotNull = 4 };
  std::string name;
  int type = 0;  // 1-4, 8: INTEGER; 6, 7: REAL; 9, 10, 12: TEXT; 11: BLOB; others: none
  std::string defaultValue;
  int size = 0;  // length for the text types; 0 for none
  int flags = 0;
};

class SqliteDb {
public:
  int listTables(std::vector<std::string>& names, int includeSystem = 0);
  int32_t insert(const std::string& sql);
  int changes();
  bool setBusyTimeout(int milliseconds);
  bool close();
  sqlite::Db* handle() const { return handle_; }
  bool attachHandle(sqlite::Db* handle);
  bool isUsable();
  bool changeKey(const std::string& password = "");
  bool open(const std::string& path = "", const std::string& password = "", int createMode = 0);
  // Why the last open failed (SQLite's result code; NOTADB for a file that is no database), OK
  // when it did not.
  int openError() const { return openError_; }
  int errorCode();
  std::string errorMessage();
  std::string libraryVersion();
  bool exec(const std::string& sql);
  SqliteStmt query(const std::string& sql, bool* ok = nullptr);
  bool execute(const std::string& sql) { return exec(sql); }
  SqliteStmt prepare(const std::string& sql, bool* ok = nullptr);
  int64_t lastInsertRowid();
  std::string lastSql() const { return lastSql_; }

  bool createTable(const std::string& name, const std::vector<ColumnDef>& columns);
  bool clearTable(const std::string& name);
  bool dropTable(const std::string& name);
  bool renameTable(const std::string& name, const std::string& newName);
  bool tableExists(const std::string& name);
  bool addColumn(const std::string& table, const ColumnDef& column);
  bool createIndex(const std::string& table, const std::string& columns, const std::string& indexName);
  bool dropIndex(const std::string& name);
  bool createView(const std::string& name, const std::string& select, bool temporary = false);
  bool dropView(const std::string& name);
  bool createTrigger(const std::string& table, const std::string& name, const std::string& body,
                     int timing, int event, const std::string& columns = "", bool temporary = false);
  bool dropTrigger(const std::string& name);
  bool beginTransaction();
  bool commitTransaction();
  bool rollbackTransaction();
  void interrupt();
  bool vacuum();
  bool attachDatabase(const std::string& file, const std::string& alias);
  bool detachDatabase(const std::string& alias);
  static std::string columnTypeClause(const ColumnDef& column);
  static std::string columnConstraintClause(const ColumnDef& column);

private:
  sqlite::Db* handle_ = nullptr;
  std::string lastSql_;
  int openError_ = 0;
};
