// The item launcher and the Runtime commands: what a launch aims at, and a real program
// started through a page call (the staged vantrell-call, which leaves a store file behind).
#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
static void pause50ms() { Sleep(50); }
#else
#include <unistd.h>
static void pause50ms() { usleep(50000); }
#endif

#include "bridge/dispatch.h"
#include "bridge/json_map.h"
#include "common/trace.h"
#include "common/paths.h"
#include "launcher/item_launcher.h"

namespace {

std::vector<std::string> infos;
void watch(TraceLevel level, const std::string& text) {
  if (level == TraceLevel::Info) infos.push_back(text);
}

std::string runtime(const std::string& fn, const JsonMap& params) {
  return dispatchRequest("{\"className\":\"Runtime\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                         escapeUnicode(params.stringify()) + "\"}");
}

const std::string okReply = "{\"data\":\"\\u006F\\u006B\",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";

}  // namespace

TEST(ItemLauncher, TargetAndArguments) {
  const struct { const char* route; const char* exec; const char* param; const char* webpage; const char* command; } cases[] = {
      {"C:\\Games\\Demo\\", "demo.exe", "-w", "0", "C:\\Games\\Demo\\demo.exe"},
      {"example.com", "", "", "1", "http://example.com"},
      {"HTTP://example.com/", "news", "", "1", "HTTP://example.com/news"},
      {"https://example.com/", "", "", "1", "https://example.com/"},
      {"example.com", "", "", "0", "example.com"},
      {"", "", "", "1", "http://"},
  };
  for (const auto& c : cases) {
    ItemLauncher launcher;
    launcher.prepare(c.route, c.exec, c.param, c.webpage);
    EXPECT_EQ(launcher.command(), c.command) << c.route;
    EXPECT_EQ(launcher.arguments(), c.param) << c.route;
  }
  EXPECT_EQ(ItemLauncher::commandLineOf("-w"), " -w");
  EXPECT_EQ(ItemLauncher::commandLineOf("   "), "");
  EXPECT_EQ(ItemLauncher::commandLineOf(""), "");
}

TEST(ItemLauncher, WorkingDirectoryIsTheFilesFolder) {
#ifdef _WIN32
  EXPECT_EQ(ItemLauncher::workingDirectoryOf("C:\\Games\\Demo\\demo.exe"), "C:\\Games\\Demo\\");
  // A double-byte character whose second byte is '\' belongs to the file name.
  EXPECT_EQ(ItemLauncher::workingDirectoryOf("C:\\a\\\xC5\x5C.exe"), "C:\\a\\");
#else
  EXPECT_EQ(ItemLauncher::workingDirectoryOf("/usr/bin/true"), "/usr/bin/");
#endif
  EXPECT_EQ(ItemLauncher::workingDirectoryOf("demo.exe"), "");
}

TEST(ItemLauncher, BlankTargetsStartNothing) {
  infos.clear();
  setTraceObserver(watch);
  ItemLauncher launcher;
  launcher.launch("", "", "", "0");
  launcher.launchTarget("   ", " -x");
  launcher.launchTarget("　", "");
  setTraceObserver(nullptr);
  EXPECT_TRUE(infos.empty());
}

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
  infos.clear();
  setTraceObserver(watch);
  EXPECT_EQ(runtime("runItem", params), okReply);
  setTraceObserver(nullptr);
  ASSERT_FALSE(infos.empty());
  // The file, a blank, and the command line, which starts with its own blank.
  EXPECT_EQ(infos.back(), "执行文件 -> " + paths::join(STAGE_DIR, exec) + "  --dir " + dir.string() + " x");
  // The started program answers its request and leaves the store file of the folder it got.
  const fs::path store = dir / "Bin" / "Data.db";
  for (int i = 0; i < 200 && !fs::exists(store); ++i) pause50ms();
  EXPECT_TRUE(fs::exists(store));
}

TEST(Runtime, OtherCommandsAnswerOk) {
  EXPECT_EQ(runtime("findFile", JsonMap()), okReply);  // no such item: nothing to show
  EXPECT_EQ(runtime("noSuchCommand", JsonMap()), okReply);
}
