// Backups through the Backup commands, as the page and vantrell-call send them: a store of 500
// items (Chinese names, double-byte names whose trail bytes are '\' and '|' on win32, icons,
// aliases and learned picks) exported, wiped and restored by replace to the same rows and icon
// bytes, merged into a store that shares half of it without duplicates; and a table of hostile
// backup files, each with the answer it gets, none writing anything but App/icons/icon-N.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "common/json_map.h"
#include "common/numbers.h"
#include "platform/png.h"
#include "sqlite/sqlite_stmt.h"
#include "store/backup.h"
#include "store/item_store.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The reply's data: an object's text as it stands, a string's text unescaped.
std::string answer(const std::string& className, const std::string& fn, const JsonMap& params) {
  const std::string reply = dispatchRequest("{\"className\":\"" + className + "\",\"fnName\":\"" + fn +
                                            "\",\"param\":\"" + escapeUnicode(params.stringify()) + "\"}");
  const std::string head = "{\"data\":", tail = ",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";
  if (reply.compare(0, head.size() + 1, head + "{") == 0 && reply.size() > head.size() + tail.size())
    return reply.substr(head.size(), reply.size() - head.size() - tail.size());
  JsonMap parsed;
  parsed.parse(reply);
  return parsed.get("data");
}

// The data of an object answer as a map; empty when the answer was a reason.
JsonMap object(const std::string& data) {
  JsonMap m;
  if (!data.empty() && data[0] == '{') m.parse(data);
  return m;
}

JsonMap params(std::initializer_list<std::pair<const char*, std::string>> pairs) {
  JsonMap p;
  for (const auto& [key, value] : pairs) p.put(key, value);
  return p;
}

std::string iconPng(int seed) {
  std::vector<unsigned char> rgba(4 * 4 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(seed * 7 + i);
  return png::encodeRgba(4, 4, rgba.data());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Each table of the store, row by row, as text; the picks' times included.
std::string rowsOf(const std::string& dbPath) {
  SqliteDb reader;
  if (!reader.open(dbPath, "", 0)) return "unreadable";
  std::string all;
  for (const char* sql : {"select * from menuList order by rowid", "select * from itemList order by id",
                          "select * from itemAlias order by rowid", "select * from learnedPick order by rowid",
                          "select * from sqlite_sequence"}) {
    all += std::string(sql) + "\n";
    SqliteStmt stmt = reader.query(sql);
    while (stmt.next()) {
      for (int i = 0; i < stmt.columnCount(); ++i) all += stmt.columnText(i) + "|";
      all += "\n";
    }
    stmt.finalize();
  }
  reader.close();
  return all;
}

// Icon bytes by item name: what each item shows.
std::map<std::string, std::string> iconsByItem() {
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  std::map<std::string, std::string> out;
  for (const ItemRecord& r : items) out[r.name] = readFile(iconsDirectory + "/icon-" + std::to_string(r.icon) + ".png");
  return out;
}

// The names of the item of number i: every tenth Chinese, every tenth double-byte with trail
// bytes '\' (淺) and '|' (億, 墊) on win32, the rest plain.
std::string itemName(int i) {
  if (i % 10 == 0) return "记事本 " + std::to_string(i);
  if (i % 10 == 1) return "淺色 編輯\\" + std::to_string(i);
  if (i % 10 == 2) return "億萬|墊子 " + std::to_string(i);
  return "item " + std::to_string(i);
}

class Backup : public ::testing::Test {
protected:
  void SetUp() override { fresh(""); }
  void TearDown() override { itemStore.close(); }

  // A fresh program folder with the template's store, connected.
  void fresh(const std::string& tag) {
    itemStore.close();
    setRunDirectory(freshTestDir(tag));
    fs::create_directories(iconsDirectory);
    itemStore = ItemStore(runDirectory);
    ASSERT_TRUE(itemStore.connect());
  }

  // Items from..to-1 as itemName(i), each with an icon file of its own, in two categories;
  // every item an alias, every third a learned pick.
  void addItems(int from, int to, const std::string& route = "C:\\Apps\\") {
    for (int i = from; i < to; ++i) {
      const std::string name = itemName(i);
      writeBytes(iconsDirectory + "/icon-" + std::to_string(i + 1) + ".png", iconPng(i));
      ASSERT_TRUE(itemStore.insertItem(name, i % 7 ? "假" : "真", "-n " + std::to_string(i),
                                       "prog" + std::to_string(i) + ".exe", route, i % 2 ? "本地游戏" : "通用工具",
                                       std::to_string(i + 1)));
      ASSERT_EQ(answer("Find", "setAliases", params({{"name", name}, {"aliases", "a" + std::to_string(i)}})), "ok");
      if (i % 3 == 0)
        ASSERT_EQ(answer("Find", "pick", params({{"query", "q" + std::to_string(i)}, {"name", name}})), "ok");
    }
  }

  std::string exportTo(const std::string& name) {
    std::string path = fs::path(runDirectory).parent_path().string() + "/" + name;
    EXPECT_EQ(answer("Backup", "export", params({{"path", path}})), "ok");
    return path;
  }
};

}  // namespace

TEST_F(Backup, ReplaceRestoresTheSameRowsAndIconBytesAndReadTellsWhatAFileHolds) {
  addItems(0, 500);
  ASSERT_TRUE(itemStore.addExecNum(itemName(3)));
  const std::string rows = rowsOf(itemStore.filePath());
  const auto icons = iconsByItem();
  ASSERT_EQ(icons.size(), 500u);
  const std::string path = exportTo("round.vantrell-backup");

  const JsonMap summary = object(answer("Backup", "read", params({{"path", path}})));
  EXPECT_EQ(summary.get("version"), "1");
  EXPECT_EQ(summary.get("categories"), "4");
  EXPECT_EQ(summary.get("items"), "500");
  EXPECT_EQ(summary.get("icons"), "500");
  EXPECT_NEAR(double(textToInt(summary.get("time"))), double(std::time(nullptr)), 60);

  // Wiped: a new computer's program folder, the backup beside it.
  itemStore.close();
  fs::remove_all(runDirectory);
  fresh("");
  const JsonMap result = object(answer("Backup", "import", params({{"path", path}, {"mode", "replace"}})));
  EXPECT_EQ(result.get("items"), "500");
  EXPECT_EQ(result.get("skipped"), "0");
  EXPECT_EQ(rowsOf(itemStore.filePath()), rows);
  EXPECT_EQ(iconsByItem(), icons);
  // Replacing with the same backup again changes nothing and leaves no icon behind.
  const size_t files = std::distance(fs::directory_iterator(iconsDirectory), fs::directory_iterator());
  EXPECT_EQ(object(answer("Backup", "import", params({{"path", path}, {"mode", "replace"}}))).get("items"), "500");
  EXPECT_EQ(rowsOf(itemStore.filePath()), rows);
  EXPECT_EQ(iconsByItem(), icons);
  EXPECT_EQ(size_t(std::distance(fs::directory_iterator(iconsDirectory), fs::directory_iterator())), files);
  // The store as it was went to an automatic backup first.
  EXPECT_FALSE(fs::is_empty(backup::folder(runDirectory)));
}

TEST_F(Backup, MergeIntoAStoreThatSharesHalfAddsNoDuplicates) {
  addItems(0, 500);
  const std::string path = exportTo("merge.vantrell-backup");
  const auto icons = iconsByItem();

  // Another store: the first half of the same items under other icon numbers, and its own.
  fresh("_other");
  ASSERT_TRUE(itemStore.insertMenu("9", "我的分类"));
  for (int i = 0; i < 250; ++i) {
    writeBytes(iconsDirectory + "/icon-" + std::to_string(1000 + i) + ".png", iconPng(5000 + i));
    ASSERT_TRUE(itemStore.insertItem(itemName(i), i % 7 ? "假" : "真", "-n " + std::to_string(i),
                                     "prog" + std::to_string(i) + ".exe", "C:\\Apps\\", "我的分类",
                                     std::to_string(1000 + i)));
  }
  ASSERT_TRUE(itemStore.insertItem("记事本 420", "假", "", "other.exe", "D:\\", "我的分类", "2000"));
  const auto own = iconsByItem();

  const JsonMap result = object(answer("Backup", "import", params({{"path", path}, {"mode", "merge"}})));
  EXPECT_EQ(result.get("items"), "250");
  EXPECT_EQ(result.get("skipped"), "250");
  EXPECT_EQ(result.get("categories"), "0");  // the backup's four are the template's, here already
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  EXPECT_EQ(items.size(), 501u);
  std::set<std::string> names, targets;
  for (const ItemRecord& r : items) {
    EXPECT_TRUE(names.insert(r.name).second) << r.name;
    EXPECT_TRUE(targets.insert(r.route + r.exec + "|" + r.param).second) << r.name;
  }
  // What was there keeps its icons; what came in shows its own, under numbers of its own; the
  // item whose name was taken came in under a name made unique.
  const auto now = iconsByItem();
  for (const auto& [name, bytes] : own) EXPECT_EQ(now.at(name), bytes) << name;
  for (int i = 250; i < 500; ++i)
    if (i != 420) EXPECT_EQ(now.at(itemName(i)), icons.at(itemName(i))) << i;
  EXPECT_EQ(now.at("记事本 420_1"), icons.at("记事本 420"));
  // Aliases came with the items that came in, the picks under their names.
  const std::string data = answer("Find", "getData", {});
  EXPECT_NE(data.find(escapeUnicode("a499") + "\""), std::string::npos);
  EXPECT_EQ(data.find(escapeUnicode("a10") + "\""), std::string::npos);  // not for those left out
}

// Hostile files, built from a sound backup of two items and changed with SQL, and the answer
// each gets. Whatever a file holds, the store keeps its own rows unless the answer is a count,
// and nothing is written but icon-N.png files in App/icons.
TEST_F(Backup, HostileFilesAreRefusedOrTheirBadRowsLeftOutWithTheReason) {
  writeBytes(iconsDirectory + "/icon-1.png", iconPng(1));
  writeBytes(iconsDirectory + "/icon-2.png", iconPng(2));
  ASSERT_TRUE(itemStore.insertItem("记事本", "假", "", "a.exe", "C:\\A\\", "本地游戏", "1"));
  ASSERT_TRUE(itemStore.insertItem("画图", "假", "", "b.exe", "C:\\B\\", "通用工具", "2"));
  const std::string sound = exportTo("sound.vantrell-backup");
  const std::string base = fs::path(runDirectory).parent_path().string() + "/hostile-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(base);
  fs::create_directories(base);

  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* answer;  // part of the reason, or "items=N skipped=N"
  };
  auto sql = [](const std::string& text) {
    return [text](const std::string& path) {
      SqliteDb db;
      ASSERT_TRUE(db.open(path, "", 0));
      ASSERT_TRUE(db.execute(text)) << text << ": " << db.errorMessage();
      db.close();
    };
  };
  auto bytes = [](const std::string& content) {
    return [content](const std::string& path) { writeBytes(path, content); };
  };
  const Case cases[] = {
      {"a text file", bytes("hello, this is no backup\n"), "不是 Vantrell 备份文件"},
      {"an empty file", bytes(""), "不是 Vantrell 备份文件"},
      {"some other database", sql("drop table backupInfo"), "不是 Vantrell 备份文件"},
      {"another kind", sql("update backupInfo set value='x' where key='kind'"), "不是 Vantrell 备份文件"},
      {"a later format", sql("update backupInfo set value='7' where key='version'"), "更新版本的 Vantrell（格式 7）"},
      {"cut short",
       [&](const std::string& path) { writeBytes(path, readFile(sound).substr(0, readFile(sound).size() / 2)); },
       "损坏"},
      {"a count that lies", sql("update backupInfo set value='9' where key='items'"), "数目与其记录不符"},
      {"a table missing", sql("drop table icon; update backupInfo set value='0' where key='icons'"), "缺少表 icon"},
      {"a view for a table",
       sql("alter table itemList rename to realItems; create view itemList as select * from realItems"),
       "视图或触发器"},
      {"a trigger", sql("create trigger t after insert on menuList begin delete from itemList; end"), "视图或触发器"},
      {"a generated column", sql("alter table menuList add column g as (upper(className))"), "计算列"},
      {"SQL in names",
       sql("update itemList set name='x''); drop table itemList; --' where name='画图';"
           "update menuList set className='a'';delete from menuList;--' where className='通用工具';"
           "update itemList set className='a'';delete from menuList;--' where className='通用工具'"),
       "items=2 skipped=0"},
      {"a name with path separators", sql("update itemList set name='..\\..\\..\\evil/../x' where name='画图'"),
       "items=2 skipped=0"},
      {"a name with a control character", sql("update itemList set name='a'||char(10)||'b' where name='画图'"),
       "items=1 skipped=1"},
      {"a name that is no UTF-8", sql("update itemList set name=cast(x'C0AF2E2E' as text) where name='画图'"),
       "items=1 skipped=1"},
      {"an item in no category of the file", sql("update itemList set className='nowhere' where name='画图'"),
       "items=1 skipped=1"},
      {"two items of one name", sql("update itemList set name='记事本' where name='画图'"), "items=1 skipped=1"},
      {"an icon number that is a path",
       sql("alter table icon rename to old; create table icon (number, png);"
           "insert into icon select case number when 2 then '../../../evil' else number end, png from old;"
           "drop table old; update itemList set icon='../../../evil' where name='画图'"),
       "items=1 skipped=2"},
      {"an icon that is not PNG", sql("update icon set png=x'00010203040506070809' where number=2"),
       "items=2 skipped=1"},
      {"a huge icon", sql("update icon set png=x'89504E470D0A1A0A'||zeroblob(2000000) where number=2"),
       "items=2 skipped=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh("_" + std::to_string(&c - cases));
    ASSERT_TRUE(itemStore.insertItem("原有", "假", "", "own.exe", "C:\\Own\\", "本地游戏", "1"));
    writeBytes(iconsDirectory + "/icon-1.png", iconPng(9));
    const std::string before = rowsOf(itemStore.filePath());
    const std::string path = base + "/" + std::to_string(&c - cases) + ".vantrell-backup";
    if (std::string(c.what) != "a text file" && std::string(c.what) != "an empty file") fs::copy_file(sound, path);
    c.make(path);
    const std::string read = answer("Backup", "read", params({{"path", path}}));
    const std::string data = answer("Backup", "import", params({{"path", path}, {"mode", "merge"}}));
    const JsonMap result = object(data);
    const std::string got =
        result.count() ? "items=" + result.get("items") + " skipped=" + result.get("skipped") : data;
    EXPECT_NE(got.find(c.answer), std::string::npos) << got;
    if (!result.count()) {
      EXPECT_EQ(read, data);  // refused whole: read says the same
      EXPECT_EQ(rowsOf(itemStore.filePath()), before);
    } else if (result.get("skipped") != "0") {
      EXPECT_NE(data.find("notes\":[\""), std::string::npos);  // the reason is told
    }
    EXPECT_EQ(readFile(iconsDirectory + "/icon-1.png"), iconPng(9));  // what was there stays
    // Nothing but icon files in the program folder's icons, the store and its backups.
    for (const auto& entry : fs::recursive_directory_iterator(runDirectory)) {
      if (entry.is_directory()) continue;
      const std::string rel = fs::relative(entry.path(), runDirectory).generic_string();
      const bool icon = rel.rfind("App/icons/icon-", 0) == 0 && rel.size() > 4 && rel.substr(rel.size() - 4) == ".png";
      EXPECT_TRUE(icon || rel == "Bin/Data.db" || rel.rfind("Bin/backups/", 0) == 0) << rel;
    }
    EXPECT_FALSE(fs::exists(fs::path(runDirectory).parent_path() / "evil"));
  }
  // The SQL in names came in as text, and the store still has both its tables.
  fresh("_sql");
  const std::string path = base + "/11.vantrell-backup";
  ASSERT_EQ(object(answer("Backup", "import", params({{"path", path}, {"mode", "replace"}}))).get("items"), "2");
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].name, "x'); drop table itemList; --");
  std::vector<std::string> menus;
  itemStore.loadMenuNames(menus);
  EXPECT_NE(std::find(menus.begin(), menus.end(), "a';delete from menuList;--"), menus.end());
  // A file that is not there, and a mode that is none.
  EXPECT_NE(answer("Backup", "read", params({{"path", base + "/none.vantrell-backup"}})).find("找不到备份文件"),
            std::string::npos);
  EXPECT_NE(answer("Backup", "import", params({{"path", sound}, {"mode", "both"}})).find("导入方式无效"),
            std::string::npos);
}

TEST_F(Backup, AutomaticBackupsKeepSevenDailyAndFourWeeklyAndTheNewestSoundIsOffered) {
  ASSERT_TRUE(itemStore.insertItem("记事本", "假", "", "a.exe", "C:\\A\\", "本地游戏", "1"));
  const std::time_t day = 24 * 3600;
  const std::time_t start = std::time(nullptr) - 40 * day;
  for (int d = 0; d < 30; ++d) EXPECT_EQ(backup::keepDaily(itemStore, "{}", start + d * day), "");
  EXPECT_EQ(backup::keepDaily(itemStore, "{}", start + 29 * day), "");  // there already
  int daily = 0, weekly = 0;
  for (const auto& entry : fs::directory_iterator(backup::folder(runDirectory))) {
    const std::string name = entry.path().filename().string();
    daily += name.rfind("daily-", 0) == 0;
    weekly += name.rfind("weekly-", 0) == 0;
  }
  EXPECT_EQ(daily, 7);
  EXPECT_EQ(weekly, 4);

  // Removing a category with items makes one more, of the store before the removal.
  EXPECT_EQ(answer("DB", "removeMenu", params({{"className", "本地游戏"}, {"delIconStr", "1"}})), "ok");
  backup::Summary newest;
  const std::string path = backup::newestSound(runDirectory, newest);
  EXPECT_NE(path.find("before-"), std::string::npos);
  EXPECT_EQ(newest.items, 1);
  // A damaged newest one is passed over for the one before it.
  writeBytes(path, readFile(path).substr(0, 1000));
  const JsonMap offered = object(answer("Backup", "newest", {}));
  EXPECT_NE(offered.get("path"), path);
  EXPECT_NE(offered.get("path"), "");
  EXPECT_EQ(offered.get("items"), "1");
}

// The page's way: export and import as jobs beside the window, which answers other commands
// while one runs; one job at a time; the job's reply is the command's own.
TEST_F(Backup, JobsRunBesideTheWindowAndAnswerAsTheCommandsDo) {
  addItems(0, 500);
  const std::string rows = rowsOf(itemStore.filePath());
  const std::string path = fs::path(runDirectory).parent_path().string() + "/job.vantrell-backup";
  // Polls until the job has ended, asking the store meanwhile as the page would; its reply.
  auto finish = [](int& answeredMeanwhile) {
    for (int i = 0; i < 12000; ++i) {
      const std::string text = answer("Backup", "progress", {}), ended = "{\"running\":false,\"reply\":";
      if (text.rfind(ended, 0) == 0)  // the reply as it stands: an object's text, or a string
        return text[ended.size()] == '{' ? text.substr(ended.size(), text.size() - ended.size() - 1)
                                         : object("{\"r\":" + text.substr(ended.size())).get("r");
      if (text != "{\"running\":true}") return "progress said " + text;
      answeredMeanwhile += !object(answer("DB", "getMenuList", {})).get("menuList").empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::string("still running");
  };
  int answered = 0;
  // with the page's own settings, which a replace gives back
  EXPECT_EQ(answer("Backup", "begin",
                   params({{"job", "export"}, {"path", path}, {"pageLook", "light"}, {"pageDoublePinyin", "小鹤"}})),
            "ok");
  EXPECT_NE(answer("Backup", "begin", params({{"job", "export"}, {"path", path + "2"}})), "ok");
  EXPECT_EQ(finish(answered), "ok");
  EXPECT_FALSE(fs::exists(path + "2"));
  EXPECT_EQ(object(answer("Backup", "read", params({{"path", path}}))).get("items"), "500");
  EXPECT_EQ(answer("Backup", "progress", {}), "{\"running\":false}");

  itemStore.close();
  fs::remove_all(runDirectory);
  fresh("");
  EXPECT_EQ(answer("Backup", "begin", params({{"job", "import"}, {"path", path}, {"mode", "replace"}})), "ok");
  const std::string imported = finish(answered);
  EXPECT_EQ(object(imported).get("items"), "500") << imported;
  EXPECT_EQ(object(imported).get("pageLook"), "light");
  EXPECT_EQ(object(imported).get("pageDoublePinyin"), "小鹤");
  EXPECT_EQ(object(imported).find("pageFuzzyPinyin"), 0);  // what the page did not give
  EXPECT_EQ(rowsOf(itemStore.filePath()), rows);
  // The program's own connection sees what the job's committed.
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  EXPECT_EQ(items.size(), 500u);

  EXPECT_NE(answer("Backup", "begin", params({{"job", "delete"}, {"path", path}})), "ok");
  EXPECT_EQ(answer("Backup", "begin", params({{"job", "import"}, {"path", path}, {"mode", "sideways"}})), "ok");
  EXPECT_EQ(finish(answered), "导入方式无效：sideways");
}
