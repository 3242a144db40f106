// The item launcher: what a launch aims at (file, arguments, working folder), that blank
// targets start nothing, and that a program never goes to the desktop without its arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

namespace {

// What the launcher's seams were asked, and what they answer.
struct Seams {
  std::vector<std::string> shell;    // "verb|file|parameters|folder"
  std::vector<std::string> windows;  // programs whose window was looked for
  launch::ShellOutcome shellAnswer = launch::ShellOutcome::Started;
  bool windowFound = false;
};
Seams seams;

class LauncherSeams : public ::testing::Test {
protected:
  void SetUp() override {
    seams = Seams();
    ItemLauncher::setShellStarter(
        [](const std::string& verb, const std::string& file, const std::string& parameters, const std::string& folder) {
          seams.shell.push_back(verb + "|" + file + "|" + parameters + "|" + folder);
          return seams.shellAnswer;
        });
    ItemLauncher::setWindowFinder([](const std::string& program) {
      seams.windows.push_back(program);
      return seams.windowFound;
    });
  }
  void TearDown() override {
    ItemLauncher::setShellStarter(nullptr);
    ItemLauncher::setWindowFinder(nullptr);
  }
};

// A program file that is there, in a folder of the test's own.
std::string aProgram(std::string& folder) {
  folder = paths::join(freshTestDir(), "");
#ifdef _WIN32
  std::string program = folder + "tool.exe";
#else
  std::string program = folder + "tool";
#endif
  std::ofstream(program, std::ios::binary) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  return program;
}

}  // namespace

// As administrator: the desktop's "runas" on the target, its arguments as parameters, in its
// folder. A refusal by the user is told by the outcome and traced as no error.
TEST_F(LauncherSeams, AsAdministratorIsTheRunasVerbAndARefusalIsNoError) {
  std::string folder;
  const std::string program = aProgram(folder);
  const std::string route = folder, exec = program.substr(folder.size());
  std::string asked = "runas|";  // verb|file|parameters|folder
  asked.append(program).append("|-x 1|").append(folder);
  const struct {
    launch::ShellOutcome answer;
    ItemLauncher::Outcome outcome;
    size_t errors;
  } cases[] = {
      {launch::ShellOutcome::Started, ItemLauncher::Outcome::Started, 0},
      {launch::ShellOutcome::Refused, ItemLauncher::Outcome::Refused, 0},
      {launch::ShellOutcome::Failed, ItemLauncher::Outcome::Failed, 1},
  };
  for (const auto& c : cases) {
    seams.shell.clear();
    seams.shellAnswer = c.answer;
    TraceRecorder trace;
    ItemLauncher launcher;
    EXPECT_EQ(launcher.start(route, exec, "  -x 1", "0", ItemLauncher::Mode::AsAdministrator), c.outcome);
    trace.stop();
    EXPECT_EQ(seams.shell, std::vector<std::string>{asked});
    EXPECT_EQ(trace.errors.size(), c.errors);
  }
  EXPECT_TRUE(seams.windows.empty());  // as administrator is always a start of its own
}

// Only a program's window is looked for, and only when a start may bring it back; found, nothing
// is started.
TEST_F(LauncherSeams, ARunningProgramIsBroughtBackUnlessANewOneIsAsked) {
  std::string folder;
  const std::string program = aProgram(folder);
  const std::string route = folder, exec = program.substr(folder.size());
  seams.windowFound = true;
  ItemLauncher launcher;
  EXPECT_EQ(launcher.start(route, exec, "", "0", ItemLauncher::Mode::BringBack), ItemLauncher::Outcome::BroughtBack);
  EXPECT_EQ(seams.windows, std::vector<std::string>{program});
  seams.windows.clear();
  // Folders and documents open as always: no window of theirs is looked for (these are not
  // there, so nothing opens).
  launcher.start(folder + "gone", "", "", "0", ItemLauncher::Mode::BringBack);
  launcher.start(folder, "notes.txt", "", "0", ItemLauncher::Mode::BringBack);
  // A new one asked for: started whatever runs.
  launcher.start(folder, "missing-tool", "", "0", ItemLauncher::Mode::New);
  EXPECT_TRUE(seams.windows.empty());
  EXPECT_TRUE(seams.shell.empty());
}

// An item's command line as the system's command lines need it: the program quoted when it
// holds a blank, the arguments as stored; a web page's address as it is.
TEST(ItemLauncher, CommandTextIsQuotedForThisSystem) {
  const struct {
    const char* route;
    const char* exec;
    const char* param;
    const char* webpage;
    const char* text;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Program Files\\App\\", "app.exe", "-w \"a b\"", "0", "\"C:\\Program Files\\App\\app.exe\" -w \"a b\""},
      {"C:\\Tools\\", "t.exe", "  ", "0", "C:\\Tools\\t.exe"},
      {"C:\\My Docs\\", "", "", "0", "\"C:\\My Docs\\\\\""},  // a folder: its last backslash kept
      {"D:\\游戏 合集\\", "启动.exe", "", "0", "\"D:\\游戏 合集\\启动.exe\""},
#else
      {"/opt/my app/", "run", "-w 'a b'", "0", "'/opt/my app/run' -w 'a b'"},
      {"/usr/bin/", "true", "  ", "0", "/usr/bin/true"},
      {"/home/小明/", "游戏", "", "0", "/home/小明/游戏"},
      {"/tmp/it's/", "x", "", "0", "'/tmp/it'\\''s/x'"},
#endif
      {"example.com/search?q=a b&x", "", "", "1", "http://example.com/search?q=a b&x"},
  };
  for (const auto& c : cases) {
    ItemLauncher launcher;
    launcher.prepare(c.route, c.exec, c.param, c.webpage);
    EXPECT_EQ(launcher.commandText(), c.text) << c.route << c.exec;
  }
}
