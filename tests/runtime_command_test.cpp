// The Runtime and Programs commands through the dispatcher: a real program started through a
// page call (the staged vantrell-call, which leaves a store file behind), a file imported as an
// item description or refused with the reason, a listed program's icon, and the commands that
// only answer. Runtime holds its two commands alone: the others answer "ok" there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
static void pause50ms() { Sleep(50); }
#else
#include <unistd.h>
static void pause50ms() { usleep(50000); }
#endif

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "common/json_map.h"
#include "common/paths.h"
#include "launcher/item_launcher.h"
#include "store/item_store.h"
#include "test_support.h"

namespace {

std::string command(const std::string& className, const std::string& fn, const JsonMap& params) {
  return dispatchRequest("{\"className\":\"" + className + "\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                         escapeUnicode(params.stringify()) + "\"}");
}

const std::string okReply = "{\"data\":\"\\u006F\\u006B\",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";

}  // namespace

TEST(Runtime, RunItemStartsTheProgramWithItsArguments) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "vantrell_runitem";
  fs::remove_all(dir);
  fs::create_directories(dir);
#ifdef _WIN32
  const std::string exec = "vantrell-call.exe";
#else
  const std::string exec = "vantrell-call";
#endif
  JsonMap params;
  params.put("route", paths::join(STAGE_DIR, ""));
  params.put("exec", exec);
  params.put("param", "--dir " + dir.string() + " x");
  params.put("webpage", "0");
  TraceRecorder trace;
  EXPECT_EQ(command("Runtime", "runItem", params), okReply);
  trace.stop();
  const std::vector<std::string>& infos = trace.infos;
  ASSERT_FALSE(infos.empty());
  // The file, a blank, and the command line, which starts with its own blank.
  EXPECT_EQ(infos.back(), "执行文件 -> " + paths::join(STAGE_DIR, exec) + "  --dir " + dir.string() + " x");
  // The started program answers its request and leaves the store file of the folder it got.
  const fs::path store = dir / "Bin" / "Data.db";
  for (int i = 0; i < 200 && !fs::exists(store); ++i) pause50ms();
  EXPECT_TRUE(fs::exists(store));
}

// A started program works in its own folder: given "--dir .", it writes its store there.
TEST(Runtime, RunItemStartsTheProgramInItsOwnFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(freshTestDir()) / "program";
  fs::create_directories(dir);
  for (const char* file : {"vantrell-call", "vantrell-call.exe", "sqlite3.dll"})
    if (fs::exists(fs::path(STAGE_DIR) / file)) fs::copy_file(fs::path(STAGE_DIR) / file, dir / file);
  JsonMap params;
  params.put("route", paths::join(dir.string(), ""));
  params.put("exec", fs::exists(dir / "vantrell-call.exe") ? "vantrell-call.exe" : "vantrell-call");
  params.put("param", "--dir . x");
  params.put("webpage", "0");
  EXPECT_EQ(command("Runtime", "runItem", params), okReply);
  const fs::path store = dir / "Bin" / "Data.db";
  for (int i = 0; i < 200 && !fs::exists(store); ++i) pause50ms();
  EXPECT_TRUE(fs::exists(store));
}

// Nothing started is no "ok": the page shows the reason and counts no start.
TEST(Runtime, RunItemThatStartsNothingSaysWhy) {
  const std::string missing = paths::join(freshTestDir(), "no such program.exe");
  struct Case {
    const char* route;
    std::string exec, param;
    std::string data;
  };
  std::vector<Case> cases = {
      {"", missing, "", "无法启动：找不到 " + missing},
      {"", "", "", "无法启动：没有目标"},
  };
#ifndef _WIN32  // only a shell's quoting can be unusable; CreateProcess takes any command line
  cases.push_back({"/bin/", "true", "x 'unclosed", "无法启动：启动参数无法解析 x 'unclosed"});
#endif
  for (const auto& c : cases) {
    JsonMap params;
    params.put("route", c.route);
    params.put("exec", c.exec);
    params.put("param", c.param);
    params.put("webpage", "0");
    JsonMap reply;
    ASSERT_TRUE(reply.parse(command("Runtime", "runItem", params))) << c.exec;
    EXPECT_EQ(reply.get("data"), c.data) << c.exec;
  }
}

// As administrator through a page call: the "runas" start is made with that verb; the user's
// refusal answers "cancelled" (the page tells nothing and counts nothing). Where the system
// has no such start, the page is told why.
TEST(Runtime, RunItemAsAdministrator) {
  static std::vector<std::string> verbs;
  verbs.clear();
  ItemLauncher::setShellStarter(
      [](const std::string& verb, const std::string&, const std::string&, const std::string&) {
        verbs.push_back(verb);
        return launch::ShellOutcome::Refused;
      });
  JsonMap params;
  params.put("route", paths::join(STAGE_DIR, ""));
  params.put("exec", "vantrell-call.exe");
  params.put("param", "");
  params.put("webpage", "0");
  params.put("mode", "runas");
  JsonMap reply;
  ASSERT_TRUE(reply.parse(command("Runtime", "runItem", params)));
  ItemLauncher::setShellStarter(nullptr);
#ifdef _WIN32
  EXPECT_EQ(reply.get("data"), "cancelled");
  EXPECT_EQ(verbs, std::vector<std::string>{"runas"});
#else
  EXPECT_EQ(reply.get("data"), "无法启动：此系统不能以管理员身份启动");
  EXPECT_TRUE(verbs.empty());
#endif
}

// The command line the page copies: the target quoted as this system needs, its arguments.
TEST(Runtime, CommandLineOfAnItem) {
  JsonMap params;
#ifdef _WIN32
  params.put("route", "C:\\Program Files\\App\\");
  params.put("exec", "app.exe");
  const std::string expected = "\"C:\\Program Files\\App\\app.exe\" -n 1";
#else
  params.put("route", "/opt/my app/");
  params.put("exec", "app");
  const std::string expected = "'/opt/my app/app' -n 1";
#endif
  params.put("param", "-n 1");
  params.put("webpage", "0");
  JsonMap reply;
  ASSERT_TRUE(reply.parse(command("Programs", "commandLine", params)));
  EXPECT_EQ(reply.get("data"), expected);
}

TEST(Runtime, OtherCommandsAnswerOk) {
  EXPECT_EQ(command("Runtime", "findFile", JsonMap()), okReply);  // no such item: nothing to show
  EXPECT_EQ(command("Runtime", "noSuchCommand", JsonMap()), okReply);
  for (const char* moved : {"getSettings", "listInstalled", "importFile", "chooseFiles"})
    EXPECT_EQ(command("Runtime", moved, JsonMap()), okReply) << moved;
}

namespace {

class RuntimeImport : public GraphicsTest {
protected:
  void SetUp() override {
    setRunDirectory(freshTestDir());
    std::filesystem::create_directories(iconsDirectory);
    itemStore = ItemStore(runDirectory);
    ASSERT_TRUE(itemStore.connect());
  }
  void TearDown() override { itemStore.close(); }

  // The reply's data: an object's JSON text or a string's text.
  static std::string data(const std::string& fn, const JsonMap& params) {
    const std::string reply = command("Programs", fn, params), head = "{\"data\":", tail = ",\"code\":";
    if (reply.compare(0, head.size() + 1, head + "{") == 0)
      return reply.substr(head.size(), reply.rfind(tail) - head.size());
    JsonMap parsed;
    EXPECT_TRUE(parsed.parse(reply));
    return parsed.get("data");
  }
  static JsonMap file(const std::string& path, const std::string& name = {}) {
    JsonMap p;
    p.put("path", path);
    if (!name.empty()) p.put("name", name);
    return p;
  }
};

}  // namespace

// A file becomes an item description under the name given (made unique against the store);
// what offers no item says why, as the page lists it.
TEST_F(RuntimeImport, ImportFileDescribesTheFileOrSaysWhy) {
#ifdef _WIN32
  const std::string shortcut = paths::join(runDirectory, "broken.lnk");
#else
  const std::string shortcut = paths::join(runDirectory, "broken.desktop");
#endif
  std::ofstream(shortcut) << "not a shortcut";
  const std::string notes = paths::join(runDirectory, "notes.txt");
  std::ofstream(notes) << "notes";
  const std::string missing = paths::join(runDirectory, "missing.txt");

  const struct {
    std::string path, name, answer;
  } cases[] = {
      {"", "", "无法导入：没有文件"},
      {missing, "", "无法导入：找不到 " + missing},
      {shortcut, "名字", "无法导入：快捷方式无法读取 " + shortcut},
  };
  for (const auto& c : cases) EXPECT_EQ(data("importFile", file(c.path, c.name)), c.answer) << c.path;

  JsonMap described;
  ASSERT_TRUE(described.parse(data("importFile", file(notes, "我的 笔记"))));
  EXPECT_EQ(described.get("name"), "我的 笔记");
  EXPECT_EQ(described.get("exec"), "notes.txt");
  EXPECT_EQ(described.get("route"), paths::join(runDirectory, ""));
  EXPECT_TRUE(std::filesystem::exists(paths::join(iconsDirectory, "icon-0.png")));

  JsonMap item;
  for (const char* k : {"name", "webpage", "param", "exec", "route"}) item.put(k, described.get(k));
  item.put("className", "本地游戏");
  item.put("icon", "1");
  ASSERT_EQ(dispatchRequest("{\"className\":\"DB\",\"fnName\":\"addItem\",\"param\":\"" +
                            escapeUnicode(item.stringify()) + "\"}"),
            okReply);
  ASSERT_TRUE(described.parse(data("importFile", file(notes, "我的 笔记"))));
  EXPECT_EQ(described.get("name"), "我的 笔记_1");
}

// A listed program's icon: 32 x 32 PNG bytes in hexadecimal, for any path (a path that names
// nothing still gives a picture).
TEST_F(RuntimeImport, ProgramIconIsHexadecimalPng) {
  for (const std::string& path : {paths::join(runDirectory, "nothing here"), std::string(STAGE_DIR)}) {
    const std::string hex = data("programIcon", file(path));
    ASSERT_EQ(hex.size() % 2, 0u) << path;
    ASSERT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << path;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    const Png png = decode(bytes);
    EXPECT_EQ(png.width, 32) << path;
    EXPECT_EQ(png.height, 32) << path;
  }
}
