// DB commands through the dispatcher, on a store in a fresh program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bridge/db_command.h"
#include "bridge/dispatch.h"
#include "bridge/list_reply.h"
#include "common/globals.h"
#include "common/json_map.h"
#include "common/script_json.h"
#include "engine_lists.h"
#include "sqlite/sqlite_stmt.h"
#include "store/item_store.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new program folder with an icons folder and a connected item store; the
// dispatcher works through the shared globals runDirectory, iconsDirectory and itemStore, so the
// store is built only after setRunDirectory has set the folder it is opened in.
class DbCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // A fresh folder keeps the rows and icon files of earlier tests out, so counts such as
    // "count":0 and the first id of 284 hold.
    setRunDirectory(freshTestDir());
    fs::create_directories(iconsDirectory);
    itemStore = ItemStore(runDirectory);
    // An ASSERT in SetUp ends the test here, so no command runs against a store that failed to
    // connect.
    ASSERT_TRUE(itemStore.connect());
  }
  // The store is closed so that the next SetUp can assign a new one over it.
  void TearDown() override { itemStore.close(); }

  // Runs a DB command with its parameters (a JsonMap); returns the reply's data text.
  static std::string call(const std::string& fn, const JsonMap& params = {}) {
    // param is a string holding the parameters' JSON text, as the page sends it.
    std::string reply = dispatchRequest("{\"className\":\"DB\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                                        escapeUnicode(params.stringify()) + "\"}");
    // {"data":D,"code":...}: D is raw JSON (an object) or an escaped string.
    const std::string head = "{\"data\":", tail = ",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";
    // The reply must be exactly head + data + tail: code "0" with the escaped success message.
    EXPECT_EQ(reply.substr(0, head.size()), head);
    EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail);
    if (reply[head.size()] == '{') return reply.substr(head.size(), reply.size() - head.size() - tail.size());
    JsonMap parsed;
    EXPECT_TRUE(parsed.parse(reply));
    return parsed.get("data");
  }

  // Parameters for addItem: only name, icon and webpage vary; the category 本地游戏 is one a fresh
  // store already has, and param holds quotes so its escaping is checked too.
  static JsonMap item(const std::string& name, const std::string& icon, const std::string& webpage = "0") {
    JsonMap p;
    // Each pair is copied by the structured binding; the list's order is the order the keys are
    // put.
    for (auto [k, v] : {std::pair<const char*, std::string>{"name", name}, {"webpage", webpage}, {"param", "-a \"b\""},
                        {"exec", "app.exe"}, {"route", "C:\\Apps\\x"}, {"className", "本地游戏"}, {"icon", icon}})
      p.put(k, v);
    return p;
  }

  // Writes icon-<icon>.png in the icons folder, the name the commands move and delete.
  static void touch(const std::string& icon, const std::string& content) {
    std::ofstream(iconsDirectory + "/icon-" + icon + ".png") << content;
  }
  static bool iconExists(const std::string& icon) { return fs::exists(iconsDirectory + "/icon-" + icon + ".png"); }
};

}  // namespace

// A fresh store holds four categories with ids 2 to 5 and no items; an unknown DB command is still
// answered "ok".
TEST_F(DbCommand, ListsOfAFreshStore) {
  EXPECT_EQ(call("getMenuList"),
            "{\"count\":4,\"menuList\":[{\"id\":2,\"className\":\"本地游戏\"},{\"id\":3,\"className\":\"通用工具\"},"
            "{\"id\":4,\"className\":\"网络应用\"},{\"id\":5,\"className\":\"学习软件\"}]}");
  EXPECT_EQ(call("getItemList"), "{\"count\":0}");
  EXPECT_EQ(call("noSuchCommand"), "ok");
}

// Quotes, a backslash, CJK text, SQL-like text and a tab must all be stored and listed unchanged;
// icons 300 to 305 keep each item distinct.
TEST_F(DbCommand, ItemTextsRoundTripVerbatim) {
  const std::string names[] = {"Tom's", "back\\slash", "say \"hi\"", "中文名字", "x'); drop table itemList; --",
                               "tab\there"};
  int icon = 300;
  for (const std::string& name : names) EXPECT_EQ(call("addItem", item(name, std::to_string(icon++))), "ok") << name;
  std::string list = call("getItemList");
  JsonMap top;
  ASSERT_TRUE(top.parse(list));
  // count is a JSON number, read back here as its text.
  EXPECT_EQ(top.get("count"), "6");
  // Each element's name, read back through a JSON engine, is exactly what was stored.
  ScriptJson json;
  ASSERT_TRUE(json.parse(list));
  // The index i must match the order of names, so the list keeps the order the items were added.
  for (size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(json.getText("itemList[" + std::to_string(i) + "].name", false), names[i]);
  // The raw text shows the escaping: backslash and quote are escaped, a tab becomes \t, while the
  // apostrophe and CJK text are written as they are.
  EXPECT_NE(list.find("\"name\":\"Tom's\""), std::string::npos);
  EXPECT_NE(list.find("\"name\":\"back\\\\slash\""), std::string::npos);
  EXPECT_NE(list.find("\"name\":\"say \\\"hi\\\"\""), std::string::npos);
  EXPECT_NE(list.find("\"name\":\"中文名字\""), std::string::npos);
  EXPECT_NE(list.find("\"name\":\"x'); drop table itemList; --\""), std::string::npos);
  EXPECT_NE(list.find("\"name\":\"tab\\there\""), std::string::npos);
  // The full element fixes the key order, execNum as a number starting at 0, and webpage "0" for
  // an item added with "0".
  EXPECT_NE(list.find("{\"webpage\":\"0\",\"param\":\"-a \\\"b\\\"\",\"route\":\"C:\\\\Apps\\\\x\",\"name\":\"Tom's\","
                      "\"exec\":\"app.exe\",\"className\":\"本地游戏\",\"execNum\":0,\"icon\":\"300\"}"),
            std::string::npos);
}

// The lists the commands write are what the engine builds from the same rows of the store.
TEST_F(DbCommand, ListsOfStoredRowsAsTheEngineWritesThem) {
  // Names mix markup, control characters and raw byte sequences, each used for both an item and a
  // category.
  int icon = 400;
  for (const std::string name : {"</script>", "\x01\x7f\\\"", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xFF\x81", "名字"}) {
    // Odd icons (401, 403, 405) are added with webpage "1", even ones with "0"; the same number
    // then becomes the category ID before icon moves on.
    EXPECT_EQ(call("addItem", item(name, std::to_string(icon), icon % 2 ? "1" : "0")), "ok");
    JsonMap menu;
    menu.put("ID", std::to_string(icon++));
    menu.put("className", name);
    EXPECT_EQ(call("addMenu", menu), "ok");
  }
  std::vector<ItemRecord> records;
  // The rows are read from the store directly and given to the engine, so both sides build from
  // the same data.
  itemStore.loadItems(records);
  std::vector<std::string> names;
  itemStore.loadMenuNames(names);
  ASSERT_EQ(records.size(), 6u);
  // dbCommand is called without the dispatcher, so its text is compared with no envelope around
  // it.
  EXPECT_EQ(dbCommand("getItemList", {}), itemListReplyByEngine(records));
  EXPECT_EQ(dbCommand("getMenuList", {}), menuListReplyByEngine(names));
}

TEST_F(DbCommand, AddItemStoresWebpageAndMovesTheDroppedIcon) {
  // icon-0.png is the file the command takes as the dropped icon.
  touch("0", "dropped");
  // With icon 285 the dropped file is moved to icon-285.png, and webpage "1" is stored as 真.
  EXPECT_EQ(call("addItem", item("site", "285", "1")), "ok");
  EXPECT_FALSE(iconExists("0"));
  EXPECT_TRUE(iconExists("285"));
  EXPECT_EQ(itemStore.getItemField("site", "webpage"), "真");
  // "yes" is not "1", so it is stored as 假; the list turns the stored values back into "1" and
  // "0".
  EXPECT_EQ(call("addItem", item("app", "286", "yes")), "ok");
  EXPECT_EQ(itemStore.getItemField("app", "webpage"), "假");
  std::string list = call("getItemList");
  EXPECT_NE(list.find("{\"webpage\":\"1\",\"param\""), std::string::npos);
  EXPECT_NE(list.find("{\"webpage\":\"0\",\"param\""), std::string::npos);

  // A taken name is refused and the icons stay as they are.
  touch("0", "second drop");
  // "site" is taken, so the command fails before touching icons: icon-0.png stays and icon-287.png
  // is never made.
  EXPECT_EQ(call("addItem", item("site", "287")), "error");
  EXPECT_TRUE(iconExists("0"));
  EXPECT_FALSE(iconExists("287"));
  // A target that exists is never replaced.
  touch("288", "old");
  // icon-288.png already exists, so the dropped icon-0.png stays where it is and the old file
  // keeps its content.
  EXPECT_EQ(call("addItem", item("third", "288")), "ok");
  EXPECT_TRUE(iconExists("0"));
  std::ifstream old(iconsDirectory + "/icon-288.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
  // An icon value that is not a number moves nothing anywhere.
  EXPECT_EQ(call("addItem", item("fourth", "../../escaped")), "ok");
  EXPECT_TRUE(iconExists("0"));
  EXPECT_FALSE(fs::exists(runDirectory + "/escaped.png"));
}

TEST_F(DbCommand, FirstItemOfAFreshStoreGetsId284) {
  EXPECT_EQ(call("addItem", item("first", "1")), "ok");
  // A second connection reads the id the store gave the row.
  SqliteDb db;
  ASSERT_TRUE(db.open(itemStore.filePath()));
  SqliteStmt stmt = db.query("select id from itemList");
  ASSERT_TRUE(stmt.next());
  EXPECT_EQ(stmt.columnText(0), "284");
  // The statement is finalized before the database is closed, the order SQLite needs for the close
  // to succeed.
  stmt.finalize();
  db.close();
}

// A category is added with ID 6, renamed, moved to the end and removed together with its items and
// the icons it names.
TEST_F(DbCommand, CategoriesAddRenameReorderRemove) {
  JsonMap add;
  add.put("ID", "6");
  add.put("className", "It's a \\ \"test\"");
  EXPECT_EQ(call("addMenu", add), "ok");
  // In the list the backslash and quotes of the name are escaped, the apostrophe is not.
  EXPECT_NE(call("getMenuList").find("{\"id\":6,\"className\":\"It's a \\\\ \\\"test\\\"\"}"), std::string::npos);

  EXPECT_EQ(call("addItem", item("game", "3")), "ok");
  JsonMap rename;
  rename.put("className", "本地游戏");
  rename.put("newName", "游戏");
  EXPECT_EQ(call("renameMenu", rename), "ok");
  // Renaming a category also changes the className of its items.
  EXPECT_EQ(itemStore.getItemField("game", "className"), "游戏");

  JsonMap reorder;
  reorder.put("className", "游戏");
  reorder.put("ID", "9");
  EXPECT_EQ(call("modifyMenuID", reorder), "ok");
  std::string menus = call("getMenuList");
  // The "]" right after the entry shows that ID 9 put the category after ID 6, last in the list.
  EXPECT_NE(menus.find("{\"id\":6,\"className\":\"游戏\"}]"), std::string::npos);

  touch("3", "x");
  touch("7", "x");
  touch("8", "x");
  std::ofstream(runDirectory + "/keep.png") << "outside the icons folder";
  // Only decimal digits name an icon: "1.5" names no file, and "1/../9" reaches no other.
  touch("1.5", "x");
  touch("9", "x");
  // With a folder icon-1, the path icon-1/../icon-9.png would reach icon-9.png, so icon-9.png
  // surviving shows the piece was never used as a path.
  fs::create_directories(iconsDirectory + "/icon-1");
  JsonMap remove;
  remove.put("className", "游戏");
  // Only "3" and "7" are plain digits; the other pieces and the empty one after the last comma
  // remove nothing, and icon-8.png is kept because it is not listed.
  remove.put("delIconStr", "3,7,../../keep,1.5,1/../icon-9,");
  EXPECT_EQ(call("removeMenu", remove), "ok");
  EXPECT_FALSE(iconExists("3"));
  EXPECT_FALSE(iconExists("7"));
  EXPECT_TRUE(iconExists("8"));
  EXPECT_TRUE(iconExists("1.5"));
  EXPECT_TRUE(iconExists("9"));
  EXPECT_TRUE(fs::exists(runDirectory + "/keep.png"));
  // Removing the category also removed its item "game".
  EXPECT_FALSE(itemStore.itemExists("game"));
  EXPECT_EQ(call("getMenuList").find("\"className\":\"游戏\""), std::string::npos);
}

// modifyItem renames by oldName and replaces route, exec and param; modifyItemMenu moves the item;
// removeItem deletes the row and its icon.
TEST_F(DbCommand, ItemsModifyMoveRemove) {
  EXPECT_EQ(call("addItem", item("old", "4")), "ok");
  JsonMap modify;
  modify.put("oldName", "old");
  modify.put("name", "new");
  modify.put("route", "D:\\r");
  modify.put("exec", "n.exe");
  modify.put("param", "-n");
  EXPECT_EQ(call("modifyItem", modify), "ok");
  EXPECT_FALSE(itemStore.itemExists("old"));
  EXPECT_EQ(itemStore.getItemField("new", "route"), "D:\\r");
  EXPECT_EQ(itemStore.getItemField("new", "exec"), "n.exe");
  EXPECT_EQ(itemStore.getItemField("new", "param"), "-n");

  JsonMap move;
  move.put("name", "new");
  move.put("className", "学习软件");
  EXPECT_EQ(call("modifyItemMenu", move), "ok");
  EXPECT_EQ(itemStore.getItemField("new", "className"), "学习软件");

  touch("4", "x");
  JsonMap remove;
  remove.put("name", "new");
  remove.put("icon", "4");
  EXPECT_EQ(call("removeItem", remove), "ok");
  EXPECT_FALSE(itemStore.itemExists("new"));
  EXPECT_FALSE(iconExists("4"));
}

// Each start the page counts shows in the item list; a name not stored is answered "error"
// and counts nothing, however it is quoted.
TEST_F(DbCommand, AddExecNumCountsStartsOfTheNamedItem) {
  EXPECT_EQ(call("addItem", item("Tom's", "5")), "ok");
  EXPECT_EQ(call("addItem", item("中文", "6")), "ok");
  const auto count = [](const std::string& name) {
    JsonMap p;
    p.put("name", name);
    return call("addExecNum", p);
  };
  // Three starts of Tom's and one of 中文 must show as execNum 3 and 1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(count("Tom's"), "ok");
  EXPECT_EQ(count("中文"), "ok");
  const std::string before = call("getItemList");
  EXPECT_NE(before.find("\"name\":\"Tom's\",\"exec\":\"app.exe\",\"className\":\"本地游戏\",\"execNum\":3,"),
            std::string::npos);
  EXPECT_NE(before.find("\"name\":\"中文\",\"exec\":\"app.exe\",\"className\":\"本地游戏\",\"execNum\":1,"),
            std::string::npos);
  // TraceRecorder keeps the errors traced until stop: six unknown names plus one call without a
  // name make seven.
  TraceRecorder trace;
  for (const char* name : {"nobody", "", "Tom", "Tom''s", "' or 1=1 --", "x'); update itemList set execNum='9"})
    EXPECT_EQ(count(name), "error") << name;
  EXPECT_EQ(call("addExecNum"), "error");  // no name at all
  trace.stop();
  ASSERT_EQ(trace.errors.size(), 7u);
  EXPECT_EQ(trace.errors.front(), "[Native] DB::addExecNum 计数失败/nobody");
  // The list is unchanged, so none of the refused calls counted anything.
  EXPECT_EQ(call("getItemList"), before);
}

TEST_F(DbCommand, WithoutAConnectionListsAreEmpty) {
  itemStore.close();
  // A default ItemStore has no connection: lists answer "count":0 and writes answer "error".
  itemStore = ItemStore();
  EXPECT_EQ(call("getMenuList"), "{\"count\":0}");
  EXPECT_EQ(call("getItemList"), "{\"count\":0}");
  EXPECT_EQ(call("addItem", item("x", "1")), "error");
  JsonMap p;
  p.put("name", "x");
  EXPECT_EQ(call("addExecNum", p), "error");
}

TEST(IsValidFilePath, NeedsALocalAbsolutePathAndAFileName) {
#ifdef _WIN32
  // On Windows only a drive letter with either slash and a file name is valid; a server share, a
  // digit drive, a trailing separator, a "|" or a missing colon is not.
  const std::pair<const char*, bool> cases[] = {
      {"C:\\a\\icon-1.png", true}, {"c:/a/icon-1.png", true},  {"\\\\server\\share\\icon-1.png", false},
      {"1:\\a\\b.png", false},    {"C:\\a\\", false},        {"C:\\a\\b|c.png", false},
      {"Ca\\b.png", false}};
#else
  // Elsewhere the path must start with "/" and end in a file name with no "|" or ":".
  const std::pair<const char*, bool> cases[] = {
      {"/a/icon-1.png", true}, {"a/icon-1.png", false}, {"/a/", false}, {"/a/b|c.png", false}, {"/a/b:c", false}};
#endif
  for (auto [path, valid] : cases) EXPECT_EQ(isValidFilePath(path), valid) << path;
}

// Aliases and picks belong to their item: kept under its new name, gone with it or with its
// category; nothing is kept for an item that does not exist.
TEST_F(DbCommand, FindDataFollowsItsItem) {
  auto find = [](const std::string& fn, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    JsonMap p;
    for (auto& [k, v] : pairs) p.put(k, v);
    return dispatchRequest("{\"className\":\"Find\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                           escapeUnicode(p.stringify()) + "\"}");
  };
  // Lists a table's name column in rowid order, joined by commas, from Bin/Data.db in the program
  // folder.
  auto names = [&](const char* table) {
    SqliteDb db;
    EXPECT_TRUE(db.open(runDirectory + "/Bin/Data.db", "", 0));
    SqliteStmt stmt = db.query(std::string("select name from ") + table + " order by rowid");
    std::string out;
    while (stmt.next()) out += (out.empty() ? "" : ",") + stmt.columnText(0);
    stmt.finalize();
    db.close();
    return out;
  };
  ASSERT_EQ(call("addItem", item("图像处理", "1")), "ok");
  ASSERT_EQ(call("addItem", item("记事本", "2")), "ok");
  // The alias text yields three alias rows for 图像处理, as the check below shows.
  EXPECT_NE(find("setAliases", {{"name", "图像处理"}, {"aliases", "ps, 修图、ps  x"}}).find("\\u006F\\u006B"),
            std::string::npos);
  EXPECT_NE(find("pick", {{"query", "tx"}, {"name", "图像处理"}}).find("\\u006F\\u006B"), std::string::npos);
  EXPECT_NE(find("pick", {{"query", "j"}, {"name", "记事本"}}).find("\\u006F\\u006B"), std::string::npos);
  // Nothing for an item that is not there, nor a pick without a query.
  EXPECT_NE(find("pick", {{"query", "x"}, {"name", "没有"}}).find("\\u0065\\u0072"), std::string::npos);
  // A pick needs a query, so an empty one is refused even for a stored item.
  EXPECT_NE(find("pick", {{"query", ""}, {"name", "记事本"}}).find("\\u0065\\u0072"), std::string::npos);
  EXPECT_NE(find("setAliases", {{"name", "没有"}, {"aliases", "y"}}).find("\\u0065\\u0072"), std::string::npos);
  const std::string data = find("getData", {});
  EXPECT_NE(data.find("\"alias\":\"\\u4FEE\\u56FE\""), std::string::npos) << data;
  EXPECT_EQ(names("itemAlias"), "图像处理,图像处理,图像处理");
  EXPECT_EQ(names("learnedPick"), "图像处理,记事本");

  JsonMap renamed = item("修图工具", "1");
  renamed.put("oldName", "图像处理");
  // Renaming the item moves all its alias and pick rows to the new name.
  ASSERT_EQ(call("modifyItem", renamed), "ok");
  EXPECT_EQ(names("itemAlias"), "修图工具,修图工具,修图工具");
  EXPECT_EQ(names("learnedPick"), "修图工具,记事本");

  JsonMap gone;
  gone.put("name", "修图工具");
  gone.put("icon", "1");
  // Removing the item drops its aliases and its pick; 记事本's pick stays.
  ASSERT_EQ(call("removeItem", gone), "ok");
  EXPECT_EQ(names("itemAlias"), "");
  EXPECT_EQ(names("learnedPick"), "记事本");

  JsonMap category;
  category.put("className", "本地游戏");
  category.put("delIconStr", "2");
  // Removing the category removes 记事本 with it, and so its last pick.
  ASSERT_EQ(call("removeMenu", category), "ok");
  EXPECT_EQ(names("learnedPick"), "");
  // clearPicks answers "ok" even when no picks are left.
  EXPECT_NE(find("clearPicks", {}).find("\\u006F\\u006B"), std::string::npos);
}

// The page draws a letter for every icon number the native side does not list: only files an
// item's icon can be, and each of those whatever else lies in the folder.
TEST_F(DbCommand, IconsPresentListsTheItemIconFiles) {
  // Only icon-1, icon-007 and icon-12 have nothing but digits between "icon-" and ".png"; the
  // other names are not listed.
  for (const char* name : {"icon-1.png", "icon-007.png", "icon-12.png", "icon-.png", "icon-1a.png", "icon-2.png.bak",
                           "logo.png", "icon--4.png"})
    std::ofstream(iconsDirectory + "/" + name) << "x";
  // A folder is skipped even though its name fits.
  fs::create_directories(iconsDirectory + "/icon-5.png");  // a folder is no icon
  // {"data":{"icons":[...]},...}: the numbers, in no order
  auto listed = [] {
    const std::string reply = dispatchRequest("{\"className\":\"Icons\",\"fnName\":\"present\"}");
    const std::string head = "{\"data\":{\"icons\":[";
    EXPECT_EQ(reply.substr(0, head.size()), head) << reply;
    std::vector<std::string> numbers;
    // Each number is read from its opening quote to the next quote, then past one comma; the loop
    // stops at the first character that is not a quote, e.g. the closing "]".
    for (size_t at = head.size(); reply[at] == '"';) {
      const size_t end = reply.find('"', at + 1);
      numbers.push_back(reply.substr(at + 1, end - at - 1));
      at = end + 1 + (reply[end + 1] == ',');
    }
    // The order is not fixed, so the numbers are sorted; as text "007" comes before "1".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"007", "1", "12"}));
  fs::remove_all(iconsDirectory);
  // With no icons folder at all the reply is an empty list.
  EXPECT_EQ(listed(), std::vector<std::string>{});
}
