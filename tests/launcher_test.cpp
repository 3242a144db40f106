// The item launcher: what a launch aims at (file, arguments, working folder), that blank
// targets start nothing, and that a program never goes to the desktop without its arguments.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/paths.h"
#include "launcher/item_launcher.h"
#include "platform/launch.h"
#include "test_support.h"

TEST(ItemLauncher, TargetAndArguments) {
  const struct {
    const char* route;
    const char* exec;
    const char* param;
    const char* webpage;
    const char* command;
  } cases[] = {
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
  TraceRecorder trace;
  ItemLauncher launcher;
  launcher.launch("", "", "", "0");
  launcher.launchTarget("   ", " -x");
  launcher.launchTarget("　", "");
  trace.stop();
  EXPECT_TRUE(trace.infos.empty());
}

// Routes and parameters may name environment variables; unknown ones stay as written.
TEST(ItemLauncher, VariablesInRoutesAndParameters) {
#ifdef _WIN32
  _putenv_s("VANTRELL_TEST_HOME", "C:\\Users\\小明");
  const struct { const char* route; const char* param; const char* command; const char* arguments; } cases[] = {
      {"%VANTRELL_TEST_HOME%\\Games\\", "-d %VANTRELL_TEST_HOME%", "C:\\Users\\小明\\Games\\a.exe",
       "-d C:\\Users\\小明"},
      {"%VANTRELL_NOT_SET%\\", "100%", "%VANTRELL_NOT_SET%\\a.exe", "100%"},
      {"C:\\plain\\", "", "C:\\plain\\a.exe", ""},
  };
#else
  setenv("VANTRELL_TEST_HOME", "/home/小明", 1);
  const char* realHome = std::getenv("HOME");
  const std::string home = realHome ? realHome : "";
  setenv("HOME", "/home/me", 1);
  const struct { const char* route; const char* param; const char* command; const char* arguments; } cases[] = {
      {"$VANTRELL_TEST_HOME/games/", "-d ${VANTRELL_TEST_HOME}x", "/home/小明/games/a.exe", "-d /home/小明x"},
      {"~/bin/", "~ ~/x", "/home/me/bin/a.exe", "~ ~/x"},
      {"/opt/$VANTRELL_NOT_SET/", "${VANTRELL_TEST_HOME", "/opt/$VANTRELL_NOT_SET/a.exe", "${VANTRELL_TEST_HOME"},
      {"/a$/b~/", "$ $1 cost $5", "/a$/b~/a.exe", "$ $1 cost $5"},
  };
#endif
  for (const auto& c : cases) {
    ItemLauncher launcher;
    launcher.prepare(c.route, "a.exe", c.param, "0");
    EXPECT_EQ(launcher.command(), c.command) << c.route;
    EXPECT_EQ(launcher.arguments(), c.arguments) << c.param;
  }
#ifndef _WIN32
  setenv("HOME", home.c_str(), 1);
#endif
}

#ifndef _WIN32
// A program is never handed to the desktop's "open" because its arguments did not split: it
// would start (or open) without them.
TEST(ItemLauncher, AProgramWhoseArgumentsCannotBeSplitStartsNothing) {
  const std::string program = paths::join(STAGE_DIR, "vantrell-call");
  ItemLauncher launcher;
  EXPECT_EQ(launcher.startProcess(program, " --dir \"unclosed", ""), launch::unusableArguments);
  TraceRecorder trace;
  launcher.launchTarget(program, " --dir \"unclosed");
  trace.stop();
  EXPECT_TRUE(trace.infos.empty());
  EXPECT_EQ(trace.errors, std::vector<std::string>{"执行文件参数无法解析 -> " + program + "  --dir \"unclosed"});
}
#endif

#ifndef _WIN32
#include <unistd.h>

// Variables set while the program runs (the browser host sets some for its own processes) are
// not passed on to what the user starts.
TEST(ItemLauncher, ProgramsGetTheEnvironmentTheLauncherStartedWith) {
  const std::string out = paths::join(freshTestDir(), "env.txt");
  setenv("VANTRELL_SET_LATE", "1", 1);
  const int pid = launch::startProcess("/bin/sh", " -c 'env > \"$0\".part && mv \"$0\".part \"$0\"' " + out, "");
  unsetenv("VANTRELL_SET_LATE");
  ASSERT_GT(pid, 0);
  std::string text;
  for (int i = 0; i < 500 && (text = readFile(out)).empty(); ++i) usleep(10000);
  EXPECT_NE(("\n" + text).find("\nPATH="), std::string::npos) << text;
  EXPECT_EQ(text.find("VANTRELL_SET_LATE"), std::string::npos) << text;
}
#endif
