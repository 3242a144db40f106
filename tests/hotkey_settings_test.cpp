// The hotkey's text and its settings: key combinations as people write them (a table of
// texts, each read and written back), and Settings getSettings / setSettings through the
// dispatcher with the settings file of a fresh program folder. No hotkey is installed here
// (that needs the program's window; see hotkey_test.sh): settings are only stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bridge/dispatch.h"
#include "bridge/settings.h"
#include "common/globals.h"
#include "common/hotkey_text.h"
#include "common/json_map.h"
#include "common/texts.h"
#include "platform/autostart.h"
#include "platform/language.h"
#include "platform/process.h"
#include "test_support.h"

TEST(HotkeyText, ReadsAndWritesBack) {
  struct Case {
    const char* text;
    const char* written;  // nullptr: refused
  };
  const Case cases[] = {
      {"Ctrl+Alt+Space", "Ctrl+Alt+Space"},
      {"ctrl + alt + space", "Ctrl+Alt+Space"},
      {"Alt+Ctrl+Space", "Ctrl+Alt+Space"},   // modifiers in one order
      {"Control+Shift+k", "Ctrl+Shift+K"},
      {"Super+Return", "Win+Enter"},          // other names for the same keys
      {"win+pgdn", "Win+PageDown"},
      {"Ctrl+Alt+Shift+Win+Z", "Ctrl+Alt+Shift+Win+Z"},
      {"Alt+1", "Alt+1"},
      {"F12", "F12"},                         // a function key may stand alone
      {"shift+f24", "Shift+F24"},
      {"Ctrl+F1", "Ctrl+F1"},
      {"\tCtrl+Esc ", "Ctrl+Esc"},
      {"", nullptr},
      {"   ", nullptr},
      {"Space", nullptr},                     // a plain key would leave every other program
      {"Shift+A", nullptr},                   // a capital letter taken from everyone
      {"Ctrl+Alt", nullptr},                  // no key
      {"Ctrl+A+B", nullptr},                  // two keys
      {"Ctrl+Ctrl+A", nullptr},
      {"Ctrl++", nullptr},
      {"+Ctrl+A", nullptr},
      {"Ctrl+A+", nullptr},
      {"Ctrl+Alt+Spacebar", nullptr},
      {"Ctrl+F0", nullptr},
      {"Ctrl+F25", nullptr},
      {"Ctrl+F01", nullptr},
      {"Ctrl+é", nullptr},
      {"Ctrl+Alt+空格", nullptr},
      {"Ctrl-Alt-Space", nullptr},
  };
  for (const Case& c : cases) {
    hotkey::Combination keys;
    keys.key = "untouched";
    const bool read = parseHotkey(c.text, keys);
    EXPECT_EQ(read, c.written != nullptr) << '"' << c.text << '"';
    if (c.written) {
      EXPECT_EQ(hotkeyText(keys), c.written) << '"' << c.text << '"';
      hotkey::Combination again;
      EXPECT_TRUE(parseHotkey(hotkeyText(keys), again));
      EXPECT_EQ(again.modifiers, keys.modifiers);
      EXPECT_EQ(again.key, keys.key);
    } else {
      EXPECT_EQ(keys.key, "untouched") << "a refused text changed the result: \"" << c.text << '"';
    }
  }
}

namespace {

class Settings : public ::testing::Test {
protected:
  void SetUp() override { setRunDirectory(freshTestDir()); }

  static JsonMap runtime(const std::string& fn, const std::string& hotkey = "") {
    JsonMap params;
    if (!hotkey.empty()) params.put("hotkey", hotkey);
    const std::string reply = dispatchRequest("{\"className\":\"Settings\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                                              escapeUnicode(params.stringify()) + "\"}");
    // {"data":{...},"code":...}: the data is an object.
    const std::string head = "{\"data\":", tail = ",\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}";
    EXPECT_EQ(reply.substr(0, head.size() + 1), head + "{") << reply;
    EXPECT_GT(reply.size(), head.size() + tail.size());
    JsonMap data;
    EXPECT_TRUE(data.parse(reply.substr(head.size(), reply.size() - head.size() - tail.size()))) << reply;
    return data;
  }
};

}  // namespace

TEST_F(Settings, DefaultWithoutAFile) {
  const JsonMap got = runtime("getSettings");
  EXPECT_EQ(got.get("hotkey"), "Ctrl+Alt+Space");
  EXPECT_EQ(got.get("state"), "off");
  EXPECT_EQ(got.find("notice"), 0);
  EXPECT_FALSE(std::filesystem::exists(settingsPath()));  // reading writes nothing
}

TEST_F(Settings, ChangeIsStoredCanonicalAndKeepsOtherMembers) {
  std::filesystem::create_directories(runDirectory + "/Bin");
  std::ofstream(settingsPath())
      << "{\"hotkey\":\"Ctrl+Alt+Space\",\"theme\":\"dark\",\"note\":\"\\u4E2D \\\"q\\\" \\\\\"}";
  const JsonMap set = runtime("setSettings", "alt + shift + f");
  EXPECT_EQ(set.get("result"), "ok");
  EXPECT_EQ(set.get("hotkey"), "Alt+Shift+F");
  EXPECT_EQ(runtime("getSettings").get("hotkey"), "Alt+Shift+F");
  JsonMap file;
  ASSERT_TRUE(file.parse(readFile(settingsPath())));
  EXPECT_EQ(file.get("hotkey"), "Alt+Shift+F");
  EXPECT_EQ(file.get("theme"), "dark");
  EXPECT_EQ(file.get("note"), "中 \"q\" \\");  // escapes kept as escapes
}

TEST_F(Settings, FreshFolderGetsItsBinFolder) {
  EXPECT_EQ(runtime("setSettings", "Ctrl+Alt+K").get("result"), "ok");
  EXPECT_EQ(readFile(settingsPath()), "{\"hotkey\":\"Ctrl+Alt+K\"}\n");
}

TEST_F(Settings, UnreadableTextIsRefusedAndNothingChanges) {
  ASSERT_EQ(runtime("setSettings", "Ctrl+Q").get("result"), "ok");
  const std::string before = readFile(settingsPath());
  for (const char* text : {"Ctrl+Alt+Spacebar", "Q", "", "Ctrl+\"x\""}) {
    const JsonMap set = runtime("setSettings", text);
    EXPECT_EQ(set.get("result"), "error") << text;
    EXPECT_NE(set.get("msg").find(text), std::string::npos) << "the answer names what was refused: " << text;
    EXPECT_NE(set.get("msg").find("Ctrl+Alt+Space"), std::string::npos) << "and shows a good one";
  }
  EXPECT_EQ(readFile(settingsPath()), before);
}

// A file edited by hand to something unreadable, or no JSON at all: the default is in force.
TEST_F(Settings, BadFileFallsBackToTheDefault) {
  std::filesystem::create_directories(runDirectory + "/Bin");
  for (const char* content : {"{\"hotkey\":\"Hyper+X\"}", "hotkey=Ctrl+K", "{\"hotkey\":", "\xEF\xBB\xBF"}) {
    std::ofstream(settingsPath(), std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(runtime("getSettings").get("hotkey"), "Ctrl+Alt+Space") << content;
  }
}

// The window's place joins what the file holds; a file that is no settings text is left as
// the user wrote it, whatever the window does.
TEST_F(Settings, WindowPlaceIsKeptBesideTheHotkeyAndNeverOverAnUnreadableFile) {
  int x = 0, y = 0;
  EXPECT_FALSE(savedWindowPlace(x, y));
  std::filesystem::create_directories(std::filesystem::path(settingsPath()).parent_path());
  std::ofstream(settingsPath()) << "{\"hotkey\":\"Ctrl+Alt+J\"}\n";
  saveWindowPlace(-20, 310);
  ASSERT_TRUE(savedWindowPlace(x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-20, 310));
  EXPECT_EQ(runtime("getSettings").get("hotkey"), "Ctrl+Alt+J");
  std::ofstream(settingsPath()) << "{\"hotkey\":\"Ctrl+Alt+J\",";  // a hand edit gone wrong
  saveWindowPlace(5, 5);
  std::ifstream in(settingsPath());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"hotkey\":\"Ctrl+Alt+J\",");
}

// The settings beside the hotkey: on by default (bringing back a running program, the window on
// the pointer's monitor) and stored only when changed; the start with the session read from the
// system at each reading, so that an entry removed outside the program reads as off.
TEST_F(Settings, TheOtherSettings) {
#ifndef _WIN32
  setenv("XDG_CONFIG_HOME", runDirectory.c_str(), 1);
#endif
  const auto call = [](const std::string& fn, const JsonMap& params) {
    JsonMap data;
    const std::string reply = dispatchRequest("{\"className\":\"Settings\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                                              escapeUnicode(params.stringify()) + "\"}");
    EXPECT_TRUE(data.parse(reply.substr(8, reply.find(",\"code\":") - 8))) << reply;
    return data;
  };
  JsonMap got = call("getSettings", JsonMap());
  EXPECT_EQ(got.get("bringBack") + got.get("atPointer") + got.get("autostart"), "110");
#ifdef _WIN32
  EXPECT_EQ(got.get("runAs"), "1");
#else
  EXPECT_EQ(got.get("runAs"), "0");
#endif
  JsonMap same;
  same.put("bringBack", "1");
  same.put("atPointer", "1");
  EXPECT_EQ(call("setSettings", same).get("result"), "ok");
  EXPECT_FALSE(std::filesystem::exists(settingsPath()));  // nothing changed, nothing written

  JsonMap change;
  change.put("bringBack", "0");
  change.put("autostart", "1");
  const JsonMap set = call("setSettings", change);
  EXPECT_EQ(set.get("result"), "ok");
  EXPECT_EQ(set.get("hotkey"), "Ctrl+Alt+Space");  // the hotkey as it was
  got = call("getSettings", JsonMap());
  EXPECT_EQ(got.get("bringBack") + got.get("atPointer") + got.get("autostart"), "011");
  EXPECT_FALSE(bringingBack());
  EXPECT_TRUE(autostart::isOn(autostartName, process::programFile()));

  ASSERT_TRUE(autostart::turnOff(autostartName, process::programFile()));  // as if by the user
  EXPECT_EQ(call("getSettings", JsonMap()).get("autostart"), "0");
  change = JsonMap();
  change.put("autostart", "1");
  EXPECT_EQ(call("setSettings", change).get("result"), "ok");
  change.put("autostart", "0");
  EXPECT_EQ(call("setSettings", change).get("result"), "ok");
  EXPECT_FALSE(autostart::isOn(autostartName, process::programFile()));
}

// The language: the user's choice stored in the file and in force at once for the words the
// native side says ("" follows the system's again); getSettings tells the language in force.
TEST_F(Settings, TheLanguageChoiceIsStoredAndInForce) {
  const auto call = [](const std::string& fn, const JsonMap& params) {
    JsonMap data;
    const std::string reply = dispatchRequest("{\"className\":\"Settings\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                                              escapeUnicode(params.stringify()) + "\"}");
    EXPECT_TRUE(data.parse(reply.substr(8, reply.find(",\"code\":") - 8))) << reply;
    return data;
  };
  const auto choose = [&](const std::string& language) {
    JsonMap change;
    change.put("language", language);
    return call("setSettings", change);
  };
  const std::string system = language::systemIsChinese() ? "zh" : "en";
  JsonMap got = call("getSettings", JsonMap());
  EXPECT_EQ(got.get("language"), system);
  EXPECT_EQ(got.get("languageChoice"), "");

  const struct {
    const char* choice;
    const char* inForce;  // nullptr: the system's
    const char* refusal;  // how a refused hotkey's answer starts
  } cases[] = {
      {"en", "en", "Unknown hotkey \"Q\""},
      {"zh", "zh", "无法识别的快捷键“Q”"},
      {"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const JsonMap set = choose(c.choice);
    EXPECT_EQ(set.get("result"), "ok") << c.choice;
    EXPECT_EQ(set.get("hotkey"), "Ctrl+Alt+Space") << "the hotkey as it was";
    JsonMap file;
    ASSERT_TRUE(file.parse(readFile(settingsPath())));
    EXPECT_EQ(file.get("language"), c.choice);
    got = call("getSettings", JsonMap());
    EXPECT_EQ(got.get("language"), c.inForce ? c.inForce : system) << c.choice;
    EXPECT_EQ(got.get("languageChoice"), c.choice);
    if (c.refusal) {
      JsonMap bad;
      bad.put("hotkey", "Q");
      EXPECT_EQ(call("setSettings", bad).get("msg").rfind(c.refusal, 0), 0u) << call("setSettings", bad).get("msg");
    }
  }
  // What is no language is refused, and changes nothing.
  ASSERT_EQ(choose("en").get("result"), "ok");
  const std::string before = readFile(settingsPath());
  const JsonMap refused = choose("fr");
  EXPECT_EQ(refused.get("result"), "error");
  EXPECT_EQ(refused.get("msg"), "The settings could not be saved");
  EXPECT_EQ(readFile(settingsPath()), before);
  EXPECT_EQ(call("getSettings", JsonMap()).get("language"), "en");

  // A start reads the choice from the file.
  texts::choose("");
  applyLanguageSetting();
  EXPECT_EQ(texts::language(), texts::Language::English);
  texts::choose("");
}
