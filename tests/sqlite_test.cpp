// SqliteDb and SqliteStmt against the real SQLite library of the target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sqlite/sqlite_stmt.h"
#include "test_support.h"

namespace {

// Opens a SqliteDb with open()'s defaults and records a failure without stopping the test; callers
// go on with the returned connection either way.
SqliteDb memoryDb() {
  SqliteDb db;
  EXPECT_TRUE(db.open());
  return db;
}

// Reads the first column of every row as text. The statement is finalized before returning,
// because a connection with an unfinalized statement does not close (see the last test).
std::vector<std::string> column(SqliteDb& db, const std::string& sql) {
  std::vector<std::string> out;
  SqliteStmt stmt = db.query(sql);
  while (stmt.next()) out.push_back(stmt.columnText(0));
  stmt.finalize();
  return out;
}

}  // namespace

TEST(SqliteDb, OpenFollowsCreateModeAndExistence) {
  std::string dir = freshTestDir();
  std::string missing = dir + "/missing.db", created = dir + "/created.db", junk = dir + "/junk.db";
  SqliteDb a;
  // Create mode 0 on a missing file fails and, as the next line checks, leaves no file behind.
  EXPECT_FALSE(a.open(missing, "", 0));
  EXPECT_FALSE(std::filesystem::exists(missing));
  SqliteDb b;
  // Create mode 1 makes the file.
  EXPECT_TRUE(b.open(created, "", 1));
  EXPECT_TRUE(std::filesystem::exists(created));
  EXPECT_TRUE(b.exec("create table t(x)"));
  EXPECT_TRUE(b.close());
  EXPECT_TRUE(b.close());  // twice: no handle left, still true
  SqliteDb c;
  EXPECT_TRUE(c.open(created));  // exists: the key call and the pragma, which succeeds
  EXPECT_EQ(column(c, "pragma synchronous"), std::vector<std::string>{"0"});
  EXPECT_TRUE(c.close());
  // 4096 bytes of 'x' carry no SQLite header, so the open below fails.
  std::ofstream(junk) << std::string(4096, 'x');
  SqliteDb d;
  EXPECT_FALSE(d.open(junk));
  // Failed opens keep no connection (the leak checker of the sanitized tests sees any).
  EXPECT_EQ(a.handle(), nullptr);
  EXPECT_EQ(d.handle(), nullptr);
}

TEST(SqliteDb, ErrorsAndSchemaHelpers) {
  SqliteDb db = memoryDb();
  // A fresh connection has no error text. After a failing exec it has one, and lastSql keeps the
  // statement that failed.
  EXPECT_EQ(db.errorMessage(), "");
  EXPECT_FALSE(db.exec("select * from nowhere"));
  EXPECT_NE(db.errorMessage(), "");
  EXPECT_EQ(db.lastSql(), "select * from nowhere");
  // A table with no columns is refused.
  EXPECT_FALSE(db.createTable("empty", {}));

  // As the expected strings show, type 10 with size 32 gives TEXT(32), and the flags add the
  // constraints in the order PRIMARY KEY, NOT NULL.
  ColumnDef key{.name = "k", .type = 10, .size = 32, .flags = ColumnDef::PrimaryKey | ColumnDef::NotNull};
  EXPECT_EQ(SqliteDb::columnTypeClause(key) + SqliteDb::columnConstraintClause(key), " TEXT(32) PRIMARY KEY NOT NULL");
  ColumnDef id{.name = "id", .type = 1, .flags = ColumnDef::PrimaryKey | ColumnDef::AutoIncrement};
  ColumnDef n{.name = "n", .type = 6, .defaultValue = "1.5"};
  ColumnDef odd{.name = "o", .type = 5};
  // Type 5 gives neither a type nor a constraint clause.
  EXPECT_EQ(SqliteDb::columnTypeClause(odd) + SqliteDb::columnConstraintClause(odd), "");
  ASSERT_TRUE(db.createTable("t", {id, n, ColumnDef{.name = "s", .type = 9}}));
  // The table name is quoted, the columns are joined by commas with no space, and a default value
  // goes in parentheses.
  EXPECT_EQ(db.lastSql(), "CREATE TABLE 't' (id INTEGER PRIMARY KEY AUTOINCREMENT,n REAL DEFAULT (1.5),s TEXT)");
  EXPECT_TRUE(db.tableExists("t"));
  EXPECT_FALSE(db.tableExists("u"));
  EXPECT_TRUE(db.addColumn("t", ColumnDef{.name = "b", .type = 11}));
  EXPECT_TRUE(db.createIndex("t", "s", "t_s"));
  EXPECT_TRUE(db.createView("v", "select s from t", true));
  // With 2 and 2 the statement reads AFTER UPDATE, and the column list adds OF s.
  EXPECT_TRUE(db.createTrigger("t", "tr", "select 1;", 2, 2, "s"));
  EXPECT_EQ(db.lastSql(), "CREATE TRIGGER tr AFTER UPDATE  OF s ON t BEGIN select 1; END");

  std::vector<std::string> names;
  // By default sqlite_sequence is left out. It exists only because the id column uses
  // AUTOINCREMENT.
  EXPECT_EQ(db.listTables(names), 1);
  EXPECT_EQ(names, std::vector<std::string>{"t"});
  // Passing 1 includes it. The vector is filled afresh, not appended to, so "t" appears once.
  EXPECT_EQ(db.listTables(names, 1), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"t", "sqlite_sequence"}));

  EXPECT_TRUE(db.beginTransaction());
  EXPECT_EQ(db.insert("insert into t(s) values('a')"), 0);  // rowid 1 gives 0
  // The second row has rowid 2, so insert returns 1.
  EXPECT_EQ(db.insert("insert into t(s) values('b')"), 1);
  EXPECT_EQ(db.changes(), 1);
  // The rollback undoes both inserts, so the count below is 0.
  EXPECT_TRUE(db.rollbackTransaction());
  EXPECT_EQ(column(db, "select count(*) from t"), std::vector<std::string>{"0"});
  EXPECT_TRUE(db.renameTable("t", "t2"));
  EXPECT_TRUE(db.dropView("v"));
  EXPECT_TRUE(db.dropTable("t2"));
  EXPECT_FALSE(db.tableExists("t2"));
  EXPECT_TRUE(db.close());
}

TEST(SqliteStmt, RowPositionsFollowTheRows) {
  SqliteDb db = memoryDb();
  // exec runs several statements separated by semicolons.
  ASSERT_TRUE(db.exec("create table menuList(id, className); insert into menuList values(1,'a'),(2,'b'),(3,'c')"));
  bool ok = false;
  // A query with no rows starts before the first row. Its first next() returns false and leaves it
  // at the end.
  SqliteStmt none = db.query("select * from menuList where id > 9", &ok);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(none.isBeforeFirst());
  EXPECT_FALSE(none.next());
  EXPECT_TRUE(none.isAtEnd());
  none.finalize();

  SqliteStmt rows = db.query("select className from menuList order by id", &ok);
  ASSERT_TRUE(ok);
  std::vector<int> positions;
  while (rows.next()) positions.push_back(rows.rowNumber());
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(rows.rowNumber(), -1);

  // seek takes a 1-based row, and can go back as well as forward (2, then 1, then 3).
  EXPECT_TRUE(rows.seek(2));
  EXPECT_EQ(rows.columnText(0), "b");
  EXPECT_TRUE(rows.seek(1));
  EXPECT_EQ(rows.columnText(0), "a");
  EXPECT_TRUE(rows.seek(3));
  EXPECT_EQ(rows.columnText(0), "c");
  // Seeking past the last of the 3 rows fails and leaves the position at -1, like running off the
  // end.
  EXPECT_FALSE(rows.seek(4));
  EXPECT_EQ(rows.rowNumber(), -1);
  EXPECT_FALSE(rows.seek(-1));
  EXPECT_TRUE(rows.seek(1));
  // At row 1 of 3, two rows remain after the current one.
  EXPECT_EQ(rows.countRemainingRows(), 2);
  EXPECT_TRUE(rows.finalize());
  // A second finalize still succeeds. After finalizing, the column readers return "" and 0.
  EXPECT_TRUE(rows.finalize());
  EXPECT_EQ(rows.columnText(0), "");
  EXPECT_EQ(rows.columnInt(0), 0);

  SqliteStmt table;
  table.bindConnection(db);
  // Mode 2 treats the argument as a table name and builds select * from it.
  EXPECT_TRUE(table.prepare("menuList", 2));
  EXPECT_EQ(table.sql(), "select * from menuList");
  EXPECT_EQ(table.columnText(-1), "");
  table.finalize();
  std::vector<std::string> names;
  // A statement with no bound connection finds no columns and returns 0.
  EXPECT_EQ(SqliteStmt().tableColumnNames("menuList", names), 0);  // no connection
  SqliteStmt cols;
  cols.bindConnection(db);
  EXPECT_EQ(cols.tableColumnNames("menuList", names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"id", "className"}));

  SqliteStmt unrun = db.prepare("select 1");
  EXPECT_FALSE(unrun.prepare("select 2"));  // its own connection object has no handle
  unrun.finalize();
  EXPECT_TRUE(db.close());
}

TEST(SqliteStmt, BindByIndexOrNameAndPickTheIntegerWidth) {
  SqliteDb db = memoryDb();
  ASSERT_TRUE(db.exec("create table t(a, b)"));
  bool ok = false;
  // Index parameter ?1 and named parameter :b. A BindValue key is either the index as text or the
  // name with its colon.
  SqliteStmt stmt = db.prepare("insert into t values(?1, :b)", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(stmt.parameterCount(), 2);
  EXPECT_EQ(stmt.parameterName(2), ":b");
  EXPECT_EQ(stmt.parameterIndex(":b"), 2);
  // 2147483648 does not fit in 32 bits. The result below shows it stored whole, as
  // integer:2147483648.
  BindValue big{.key = "1", .intValue = 2147483648LL, .type = 1};
  BindValue named{.key = ":b", .textValue = "中文", .type = 3};
  EXPECT_TRUE(stmt.run({big, named}));
  BindValue small{.key = "1", .intValue = -5, .type = 1}, real{.key = "2", .realValue = 2.5, .type = 2};
  EXPECT_TRUE(stmt.run({small, real}));
  // A text value (type 3) with no textValue is stored as null, as the third expected row shows.
  BindValue blob{.key = "1", .blobValue = std::string("\0\1", 2), .type = 4}, empty{.key = "2", .type = 3};
  EXPECT_TRUE(stmt.run({blob, empty}));
  BindValue unknown{.key = ":nope", .intValue = 1, .type = 1};
  // A name the statement does not have makes bind fail.
  EXPECT_FALSE(stmt.bind(unknown));
  stmt.finalize();
  // quote shows the two-byte blob as X'0001'.
  EXPECT_EQ(column(db, "select typeof(a) || ':' || quote(a) || '/' || typeof(b) from t"),
            (std::vector<std::string>{"integer:2147483648/text", "integer:-5/real", "blob:X'0001'/null"}));
  EXPECT_EQ(column(db, "select b from t where rowid = 1"), std::vector<std::string>{"中文"});
  EXPECT_TRUE(db.close());
}

TEST(SqliteStmt, WithoutHandlesNothingIsCalled) {
  SqliteStmt stmt;
  // With no statement handle, every call returns false or 0.
  EXPECT_FALSE(stmt.bind(BindValue{.key = "1", .intValue = 1, .type = 1}));
  EXPECT_FALSE(stmt.clearBindings());
  EXPECT_EQ(stmt.changes(), 0);
  EXPECT_EQ(stmt.lastInsertRowid(), 0);
  EXPECT_FALSE(stmt.next());
  SqliteDb db;
  EXPECT_EQ(db.changes(), 0);
  // With no connection, setBusyTimeout fails and interrupt returns quietly.
  EXPECT_FALSE(db.setBusyTimeout(10));
  db.interrupt();
  EXPECT_FALSE(db.exec("select 1"));
  EXPECT_FALSE(db.tableExists("t"));
}

TEST(SqliteStmt, ColumnReaders) {
  SqliteDb db = memoryDb();
  SqliteStmt s = db.query(
      "select '1', '真', '0', '', 'True', 'yes', '2024-02-29 13:45:07', '2024/1/5', '2024-13-01', 'x', 2.5, x'4142'");
  ASSERT_TRUE(s.next());
  // As the expected values show, '1', '真' and 'yes' read as true, while '0', '' and 'True' read as
  // false, so the match is case-sensitive.
  const bool bools[] = {true, true, false, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.columnBool(i), bools[i]) << i;
  // Two date forms are accepted: the dashed form with a time, and the slashed form with
  // single-digit month and day and no time, which gives zeros for the time. Month 13 and non-dates
  // give an empty DateTime.
  EXPECT_EQ(s.columnDateTime(6), (DateTime{2024, 2, 29, 13, 45, 7}));
  EXPECT_EQ(s.columnDateTime(7), (DateTime{2024, 1, 5, 0, 0, 0}));
  EXPECT_EQ(s.columnDateTime(8), DateTime{});
  EXPECT_EQ(s.columnDateTime(9), DateTime{});
  EXPECT_DOUBLE_EQ(s.columnDouble(10), 2.5);
  EXPECT_FLOAT_EQ(s.columnFloat(10), 2.5f);
  // Reading 2.5 as an int gives 2.
  EXPECT_EQ(s.columnInt(10), 2);
  // A blob comes back as its raw bytes, so x'4142' reads as "AB".
  EXPECT_EQ(s.columnBlob(11), "AB");
  EXPECT_EQ(s.columnCount(), 12);
  s.finalize();
  // Every statement was finalized: nothing keeps the connection open.
  EXPECT_TRUE(db.close());
}
