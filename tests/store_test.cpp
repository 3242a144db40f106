// The template store file, connect, and the store operations on a real file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "common/texts.h"
#include "sqlite/sqlite_stmt.h"
#include "store/item_store.h"
#include "test_support.h"

namespace {

std::vector<std::string> rows(SqliteDb& db, const std::string& sql) {
  std::vector<std::string> out;
  SqliteStmt stmt = db.query(sql);
  while (stmt.next()) {
    std::string row;
    for (int i = 0; i < stmt.columnCount(); ++i) row += (i ? "|" : "") + stmt.columnText(i);
    out.push_back(row);
  }
  stmt.finalize();
  return out;
}

unsigned be(const unsigned char* p, int n) {
  unsigned v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

std::vector<std::string> menuNames(ItemStore& store) {
  std::vector<std::string> names;
  store.loadMenuNames(names);
  return names;
}

const std::vector<std::string> defaultMenus = {"本地游戏", "通用工具", "网络应用", "学习软件"};

}  // namespace

TEST(StoreTemplate, HeaderAndContents) {
  ASSERT_EQ(store_template_size, 20480u);
  const unsigned char* h = store_template;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(h), 16), std::string("SQLite format 3\0", 16));
  EXPECT_EQ(be(h + 16, 2), 4096u);  // page size
  EXPECT_EQ(h[18], 1);              // write version: rollback journal
  EXPECT_EQ(h[19], 1);              // read version
  EXPECT_EQ(be(h + 28, 4), 5u);     // pages
  EXPECT_EQ(be(h + 32, 4), 0u);     // first free page
  EXPECT_EQ(be(h + 36, 4), 0u);     // free pages
  EXPECT_EQ(be(h + 52, 4), 0u);     // no auto-vacuum
  EXPECT_EQ(be(h + 56, 4), 1u);     // UTF-8
  EXPECT_EQ(be(h + 60, 4), 0u);     // user version
  EXPECT_EQ(be(h + 64, 4), 0u);     // incremental vacuum
  EXPECT_EQ(be(h + 68, 4), 0u);     // application id

  std::string path = freshTestDir() + "/Data.db";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(store_template), store_template_size);
  SqliteDb db;
  ASSERT_TRUE(db.open(path));
  EXPECT_EQ(rows(db, "select type, name, tbl_name, sql from sqlite_master order by rowid"),
            (std::vector<std::string>{
                "table|menuList|menuList|CREATE TABLE menuList (id INT, className CHAR (255))",
                "table|itemList|itemList|CREATE TABLE itemList (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, "
                "name TEXT, param TEXT, route TEXT, exec TEXT, className TEXT, execNum TEXT, icon TEXT, webpage TEXT)",
                "index|sqlite_autoindex_itemList_1|itemList|",
                "table|sqlite_sequence|sqlite_sequence|CREATE TABLE sqlite_sequence(name,seq)",
            }));
  EXPECT_EQ(rows(db, "select rowid, id, typeof(id), className from menuList order by rowid"),
            (std::vector<std::string>{"1|2|integer|通用工具", "2|4|integer|学习软件", "3|3|integer|网络应用",
                                      "4|1|integer|本地游戏"}));
  EXPECT_EQ(rows(db, "select count(*) from itemList"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows(db, "select name, seq from sqlite_sequence"), std::vector<std::string>{"itemList|283"});
  EXPECT_EQ(rows(db, "pragma integrity_check"), std::vector<std::string>{"ok"});
  db.close();
}

TEST(ItemStore, ConnectWritesTheTemplateOnceAndKeepsData) {
  std::string dir = freshTestDir();
  {
    ItemStore store(dir);
    ASSERT_TRUE(store.connect());
    EXPECT_TRUE(std::filesystem::exists(dir + "/Bin/Data.db"));
    EXPECT_EQ(menuNames(store), defaultMenus);
    EXPECT_TRUE(store.insertMenu("9", "新分类"));
    EXPECT_TRUE(store.insertItem("a", "假", "", "a.exe", "/x", "本地游戏", "1"));
    EXPECT_TRUE(store.close());
  }
  ItemStore again(dir);
  ASSERT_TRUE(again.connect());
  EXPECT_EQ(menuNames(again).back(), "新分类");
  EXPECT_TRUE(again.itemExists("a"));
  EXPECT_EQ(again.getItemField("a", "exec"), "a.exe");
  again.close();
  // Deleting the file between runs restores the defaults: see cli_store_test.sh, since the
  // program never closes its connection and the file cannot go while it holds it.
}

// A store made under English names the template's categories in English; one that exists is
// never renamed, whatever the language later.
TEST(ItemStore, AFreshStoreNamesItsCategoriesInTheLanguageInForce) {
  const std::string dir = freshTestDir();
  texts::choose("en");
  {
    ItemStore store(dir);
    ASSERT_TRUE(store.connect());
    EXPECT_EQ(menuNames(store), (std::vector<std::string>{"Games", "Tools", "Internet", "Learning"}));
    store.close();
  }
  texts::choose("zh");
  ItemStore again(dir);
  ASSERT_TRUE(again.connect());
  EXPECT_EQ(menuNames(again), (std::vector<std::string>{"Games", "Tools", "Internet", "Learning"}));
  again.close();
  ItemStore chinese(freshTestDir());
  ASSERT_TRUE(chinese.connect());
  EXPECT_EQ(menuNames(chinese), defaultMenus);
  chinese.close();
  texts::choose("");
}

TEST(ItemStore, WithoutAConnectionEverythingFailsQuietly) {
  std::string dir = freshTestDir();
  std::ofstream(dir + "/Bin") << "a file where the folder should be";
  ItemStore store(dir);
  EXPECT_FALSE(store.connect());
  EXPECT_TRUE(menuNames(store).empty());
  std::vector<ItemRecord> items;
  store.loadItems(items);
  EXPECT_TRUE(items.empty());
  EXPECT_FALSE(store.insertItem("a", "假", "", "", "/x", "c", "1"));
  EXPECT_FALSE(store.deleteItem("a"));
  EXPECT_EQ(store.getItemField("a", "route"), "");

  // A file that is no database is kept aside, never written over, and a fresh store takes its place.
  std::string junk = freshTestDir("_junk");
  std::filesystem::create_directories(junk + "/Bin");
  std::ofstream(junk + "/Bin/Data.db") << std::string(5000, 'j');
  ItemStore junkStore(junk);
  EXPECT_TRUE(junkStore.connect());
  EXPECT_EQ(menuNames(junkStore), defaultMenus);
  EXPECT_NE(junkStore.takeNotice(), "");
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(junk + "/Bin"))
    if (entry.path().filename().string().rfind("Data.db.damaged-", 0) == 0)
      kept += readFile(entry.path().string()) == std::string(5000, 'j');
  EXPECT_EQ(kept, 1);
  junkStore.close();
}

TEST(ItemStore, Operations) {
  ItemStore store(freshTestDir());
  ASSERT_TRUE(store.connect());
  // Refusals write nothing.
  EXPECT_FALSE(store.insertItem("", "假", "", "e", "/r", "c", "1"));
  EXPECT_FALSE(store.insertItem("n", "假", "", "e", "", "c", "1"));
  EXPECT_FALSE(store.insertItem("n", "假", "", "e", "/r", "c", ""));
  ASSERT_TRUE(store.insertItem("Tom's", "真", "-p", "t.exe", "/games", "本地游戏", "7"));
  EXPECT_FALSE(store.insertItem("Tom's", "假", "", "u.exe", "/other", "通用工具", "8"));
  ASSERT_TRUE(store.insertItem("tom's", "假", "", "u.exe", "/other", "通用工具", "8"));  // case differs

  std::vector<ItemRecord> items;
  store.loadItems(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "Tom's");
  EXPECT_TRUE(items[0].webpage);
  EXPECT_EQ(items[0].param, "-p");
  EXPECT_EQ(items[0].icon, 7);
  EXPECT_EQ(items[0].execNum, 0);
  EXPECT_FALSE(items[1].webpage);

  EXPECT_TRUE(store.setItemField("Tom's", "route", "/new"));
  EXPECT_EQ(store.getItemField("Tom's", "route"), "/new");
  EXPECT_EQ(store.getItemField("nobody", "route"), "");
  EXPECT_TRUE(store.moveItemsToMenu("本地游戏", "网络应用"));
  EXPECT_EQ(store.getItemField("Tom's", "className"), "网络应用");
  EXPECT_EQ(store.getItemField("tom's", "className"), "通用工具");

  EXPECT_TRUE(store.setMenuId("本地游戏", "5"));
  EXPECT_EQ(menuNames(store).back(), "本地游戏");
  EXPECT_TRUE(store.renameMenuRow("通用工具", "It's"));
  EXPECT_EQ(menuNames(store)[0], "It's");
  EXPECT_TRUE(store.insertMenu("0", ""));  // stored, but an empty name is never listed
  EXPECT_EQ(menuNames(store).size(), 4u);
  EXPECT_TRUE(store.deleteMenuRow("It's"));
  EXPECT_EQ(menuNames(store).size(), 3u);

  EXPECT_TRUE(store.deleteItem("nobody"));
  EXPECT_TRUE(store.deleteItem("Tom's"));
  EXPECT_FALSE(store.itemExists("Tom's"));
  EXPECT_TRUE(store.deleteItemsOfMenu("通用工具"));
  EXPECT_FALSE(store.itemExists("tom's"));
  store.close();
}

// Another connection holding the file's lock for a moment delays a change; it does not fail it.
TEST(ItemStore, WaitsForAnotherConnectionsLock) {
  ItemStore store(freshTestDir());
  ASSERT_TRUE(store.connect());
  SqliteDb other;
  ASSERT_TRUE(other.open(store.filePath()));
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.exec("COMMIT");
  });
  EXPECT_TRUE(store.insertItem("late", "假", "", "e", "/r", "c", "1"));
  release.join();
  EXPECT_TRUE(other.close());
  store.close();
}

// The launch counter: one more per start, only for the item named, kept across a restart.
TEST(ItemStore, AddExecNumCountsTheNamedItemOnly) {
  const std::string dir = freshTestDir();
  ItemStore store(dir);
  ASSERT_TRUE(store.connect());
  ASSERT_TRUE(store.insertItem("Tom's", "假", "", "t", "/r", "c", "1"));
  ASSERT_TRUE(store.insertItem("other", "假", "", "o", "/r", "c", "2"));
  SqliteDb db;
  ASSERT_TRUE(db.open(store.filePath()));
  const std::string counts = "select name, typeof(execNum), execNum from itemList order by id";

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(store.addExecNum("Tom's"));
  EXPECT_EQ(rows(db, counts), (std::vector<std::string>{"Tom's|text|3", "other|text|0"}));

  // Names that are not stored count nothing, whatever quotes or SQL they hold.
  for (const char* name : {"nobody", "", "tom's", "Tom''s", "x' or '1'='1", "' or 1=1 --"})
    EXPECT_FALSE(store.addExecNum(name)) << name;
  EXPECT_EQ(rows(db, counts), (std::vector<std::string>{"Tom's|text|3", "other|text|0"}));

  // Whatever a file of another hand holds, the count goes on from a sound number.
  const std::pair<const char*, const char*> stored[] = {
      {"NULL", "1"}, {"'junk'", "1"}, {"'-5'", "1"}, {"''", "1"}, {"'41'", "42"}, {"'7abc'", "8"},
      {"'2147483646'", "2147483647"}, {"'2147483647'", "2147483647"}, {"'99999999999999999999'", "2147483647"}};
  for (auto [value, next] : stored) {
    ASSERT_TRUE(db.exec(std::string("update itemList set execNum = ") + value + " where name = 'other'"));
    EXPECT_TRUE(store.addExecNum("other")) << value;
    EXPECT_EQ(rows(db, "select execNum from itemList where name = 'other'"), std::vector<std::string>{next}) << value;
    std::vector<ItemRecord> items;
    store.loadItems(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::to_string(items[1].execNum), next) << value;
  }
  EXPECT_TRUE(db.close());
  store.close();

  ItemStore again(dir);
  ASSERT_TRUE(again.connect());
  std::vector<ItemRecord> items;
  again.loadItems(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].execNum, 3);
  again.close();

  ItemStore none;
  EXPECT_FALSE(none.addExecNum("Tom's"));
}

// A count that cannot be written is reported as not counted, although the change before it
// (the insert) did change a row.
TEST(ItemStore, AddExecNumReportsAWriteThatFails) {
  ItemStore store(freshTestDir());
  ASSERT_TRUE(store.connect());
  ASSERT_TRUE(store.insertItem("held", "假", "", "e", "/r", "c", "1"));
  SqliteDb other;
  ASSERT_TRUE(other.open(store.filePath()));
  ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));  // held past the store's wait
  EXPECT_FALSE(store.addExecNum("held"));
  EXPECT_TRUE(other.exec("COMMIT"));
  EXPECT_EQ(store.getItemField("held", "execNum"), "0");
  EXPECT_TRUE(other.close());
  store.close();
}

// A store file of the template's kind, without the tables find by typing keeps, opens as it
// is and gains them; the category and item tables keep their columns and rows.
TEST(ItemStore, AStoreWithoutTheFindTablesGainsThemAndKeepsItsOwn) {
  const std::string dir = freshTestDir();
  std::vector<std::string> schema, items;
  {
    ItemStore store(dir);
    ASSERT_TRUE(store.connect());
    ASSERT_TRUE(store.insertItem("a", "假", "-x", "a.exe", "/x", "本地游戏", "1"));
    store.close();
    SqliteDb db;
    ASSERT_TRUE(db.open(dir + "/Bin/Data.db", "", 0));
    ASSERT_TRUE(db.execute("drop table itemAlias") && db.execute("drop table learnedPick"));
    schema = rows(db, "select sql from sqlite_master where name in ('menuList','itemList') order by name");
    items = rows(db, "select * from itemList");
    db.close();
  }
  ItemStore again(dir);
  ASSERT_TRUE(again.connect());
  EXPECT_TRUE(again.setAliases("a", {"aa"}));
  EXPECT_TRUE(again.addPick("a", "a", 1));
  again.close();
  SqliteDb db;
  ASSERT_TRUE(db.open(dir + "/Bin/Data.db", "", 0));
  EXPECT_EQ(rows(db, "select sql from sqlite_master where name in ('menuList','itemList') order by name"), schema);
  EXPECT_EQ(rows(db, "select * from itemList"), items);
  EXPECT_EQ(rows(db, "select name, alias from itemAlias"), std::vector<std::string>{"a|aa"});
  EXPECT_EQ(rows(db, "select query, name, time from learnedPick"), std::vector<std::string>{"a|a|1"});
  db.close();
}

// Only the newest picks are kept, oldest first out.
TEST(ItemStore, PicksAreBounded) {
  ItemStore store(freshTestDir());
  ASSERT_TRUE(store.connect());
  ASSERT_TRUE(store.insertItem("a", "假", "", "a.exe", "/x", "本地游戏", "1"));
  for (int i = 1; i <= ItemStore::maxPicks + 5; ++i) ASSERT_TRUE(store.addPick("q" + std::to_string(i), "a", i));
  std::vector<ItemStore::Pick> picks;
  store.loadPicks(picks);
  ASSERT_EQ(picks.size(), size_t(ItemStore::maxPicks));
  EXPECT_EQ(picks.front().time, 6);
  EXPECT_EQ(picks.back().query, "q" + std::to_string(ItemStore::maxPicks + 5));
  store.close();
}
