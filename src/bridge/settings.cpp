// Settings file and hotkey. The file is read at each use and written whole by replacing it,
// so a hand edit is seen and a crash never leaves half a file; members this version does not
// know are kept. Divided into: the file; the hotkey's state; the two replies.
#include "bridge/settings.h"

#include <fstream>
#include <iterator>

#include "bridge/command_table.h"
#include "common/globals.h"
#include "common/hotkey_text.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/texts.h"
#include "common/trace.h"
#include "bridge/window_place.h"
#include "platform/autostart.h"
#include "platform/files.h"
#include "platform/hotkey.h"
#include "platform/launch.h"
#include "platform/main_window.h"
#include "platform/process.h"
#include "store/item_store.h"

using texts::Text;
using texts::tr;

namespace {

// --- the file ---

// The file's members; `readable` false when there is a file but it is no settings text (a
// hand edit gone wrong), which only the user's own choice may then replace.
JsonMap readSettings(bool* readable = nullptr) {
  JsonMap map;
  std::ifstream in(settingsPath(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const bool ok = text.empty() || map.parse(text);
  if (!ok) traceError("设置文件无法解析，使用默认设置 : " + settingsPath());
  if (readable) *readable = ok;
  return map;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1000;  // makes the sum no character
}

// The map's text with printable ASCII written as itself: the file is for people to read and
// edit too. Every other character stays a \uXXXX escape, as is a quote or a backslash.
std::string readableJson(const std::string& json) {
  std::string out;
  for (size_t i = 0; i < json.size(); ++i) {
    if (json[i] != '\\' || i + 1 >= json.size()) {
      out += json[i];
      continue;
    }
    if (json[i + 1] == 'u' && i + 5 < json.size() && json.compare(i + 2, 2, "00") == 0) {
      const int c = hexDigit(json[i + 4]) * 16 + hexDigit(json[i + 5]);
      if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
        out += char(c);
        i += 5;
        continue;
      }
    }
    out += json.substr(i, 2);  // an escape other than these stays as it is, whole
    ++i;
  }
  return out;
}

bool writeSettings(const JsonMap& map) {
  files::makeDirectory(paths::join(dataDirectory, "Bin"));
  const std::string text = readableJson(map.stringify()) + "\n";
  return files::replaceFile(settingsPath(), text.data(), text.size());
}

}  // namespace

std::string settingText(const std::string& key) { return readSettings().get(key); }

bool storeSetting(const std::string& key, const std::string& value) {
  bool readable = true;
  JsonMap map = readSettings(&readable);
  if (!readable) return false;  // only the user's own choice replaces a file gone wrong
  map.put(key, value);
  if (writeSettings(map)) return true;
  traceError("设置无法保存 : " + settingsPath());
  return false;
}

bool bringingBack() { return settingText("bringBack") != "0"; }

void applyLanguageSetting() { texts::choose(settingText("language")); }

chooser::Words chooserWords(texts::Text accept) {
  return {tr(accept), tr(Text::ChooserCancel), tr(Text::ChooserAllFiles), tr(Text::ChooserPrograms)};
}

bool savedWindowPlace(int& x, int& y) {
  const std::string place = readSettings().get("window");
  const size_t comma = place.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 >= place.size()) return false;
  x = int(textToInt(place.substr(0, comma)));
  y = int(textToInt(place.substr(comma + 1)));
  return true;
}

void saveWindowPlace(int x, int y) {
  bool readable = true;
  JsonMap map = readSettings(&readable);
  if (!readable) return;  // the window's place is not worth the user's hotkey
  map.put("window", std::to_string(x) + "," + std::to_string(y));
  if (!writeSettings(map)) traceError("窗口位置无法保存 : " + settingsPath());
}

namespace {

// --- the hotkey's state ---

enum class State { Off, On, Taken, Refused, Unsupported };

State state = State::Off;
bool started = false;
void (*onPressed)() = nullptr;
hotkey::Combination current;  // what is held, or was asked for when it could not be had
std::string notice;           // for the user, once

const char* stateName(State s) {
  switch (s) {
    case State::On: return "on";
    case State::Taken: return "taken";
    case State::Refused:
      return "refused";
    case State::Unsupported: return "unsupported";
    case State::Off: break;
  }
  return "off";
}

std::string takenText(const std::string& keys) { return tr(Text::HotkeyTaken, {keys}); }

std::string refusedText(const std::string& keys) { return tr(Text::HotkeyRefused, {keys}); }

std::string noKeyText(const std::string& key) { return tr(Text::HotkeyNoKey, {key}); }

// A notice that follows another is joined to it.
std::string joined(const std::string& before, const std::string& next) {
  return before.empty() ? next : before + tr(Text::NoticeSeparator) + next;
}

// The combination of the settings file; the default when it has none or one that cannot be read.
hotkey::Combination configured(std::string& problem) {
  const std::string written = readSettings().get("hotkey");
  hotkey::Combination keys;
  if (!written.empty() && parseHotkey(written, keys)) return keys;
  if (!written.empty()) problem = tr(Text::HotkeyUnreadable, {written, defaultHotkey});
  parseHotkey(defaultHotkey, keys);
  return keys;
}

// Registrations belong to the window's thread. Every host answers page calls there, where this
// runs directly; a caller on another thread is taken there.
hotkey::Outcome installOnWindowThread(const hotkey::Combination& keys) {
  struct Call {
    const hotkey::Combination& keys;
    hotkey::Outcome result;
  } call{keys, hotkey::Outcome::Unsupported};
  mainwindow::runOnWindowThread([](void* p) {
    auto* c = static_cast<Call*>(p);
    c->result = hotkey::install(c->keys, onPressed, tr(Text::HotkeyDescription));
  }, &call);
  return call.result;
}

void uninstallOnWindowThread() {
  mainwindow::runOnWindowThread([](void*) { hotkey::uninstall(); }, nullptr);
}

}  // namespace

std::string settingsPath() { return paths::join(dataDirectory, "Bin/Settings.json"); }

std::string settingsText() {
  std::ifstream in(settingsPath(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void startHotkey(void (*pressed)()) {
  started = true;
  onPressed = pressed;
  std::string problem;
  current = configured(problem);
  const std::string keys = hotkeyText(current);
  switch (installOnWindowThread(current)) {
    case hotkey::Outcome::Installed:
      state = State::On;
      traceInfo("全局快捷键 " + keys);
      break;
    case hotkey::Outcome::Taken:
      state = State::Taken;
      problem = joined(problem, takenText(keys) + tr(Text::HotkeyChooseAnother));
      break;
    case hotkey::Outcome::Refused:
      state = State::Refused;
      problem = joined(problem, refusedText(keys) + tr(Text::HotkeyRetryOrChooseAnother));
      break;
    case hotkey::Outcome::UnknownKey:  // a keyboard map without that key (F13 and up, often)
      state = State::Unsupported;
      problem = joined(problem, noKeyText(current.key) + tr(Text::HotkeyChooseAnother));
      break;
    case hotkey::Outcome::Unsupported:
      state = State::Unsupported;
      traceInfo("此桌面不支持全局快捷键（如 Wayland），" + keys + " 不可用");
      break;
  }
  if (!problem.empty()) {
    traceError(problem);
    notice = problem;
  }
}

std::string getSettingsReply() {
  JsonMap reply;
  hotkey::Combination keys = current;
  if (!started) {
    std::string ignored;
    keys = configured(ignored);
  }
  reply.put("hotkey", hotkeyText(keys));
  reply.put("state", stateName(state));
  // What to bind in the desktop's own keyboard settings where no hotkey of ours works.
  const std::string program = process::programFile();
  if (!program.empty())
    reply.put("toggle", (program.find(' ') == std::string::npos ? program : '"' + program + '"') + " --toggle");
  reply.put("autostart", !program.empty() && autostart::isOn(autostartName, program) ? "1" : "0");
  reply.put("bringBack", bringingBack() ? "1" : "0");
  reply.put("atPointer", placingAtPointer() ? "1" : "0");
  reply.put("runAs", launch::canElevate() ? "1" : "0");
  reply.put("language", texts::languageCode());
  reply.put("languageChoice", settingText("language"));
  if (!notice.empty()) {
    reply.put("notice", notice);
    notice.clear();
  }
  // A damaged store found at start-up, told once as well.
  if (std::string damaged = itemStore.takeNotice(); !damaged.empty()) reply.put("storeNotice", damaged);
  return reply.stringify();
}

namespace {

// The members besides the hotkey: a failure is the reply's message, empty when all went well.
std::string applyOtherSettings(const JsonMap& params) {
  if (params.find("autostart")) {
    const std::string program = process::programFile();
    const bool on = params.get("autostart") == "1";
    if (on ? !autostart::turnOn(autostartName, program, autostartArguments)
           : !autostart::turnOff(autostartName, program)) {
      traceError("开机启动无法" + std::string(on ? "设置" : "取消") + " : " + autostart::location(autostartName));
      return tr(on ? Text::AutostartNotOn : Text::AutostartNotOff);
    }
  }
  // Written only when changed: a file that never had them keeps to what the user set.
  const bool bringBack = params.get("bringBack") != "0";
  if (params.find("bringBack") && bringBack != bringingBack() && !storeSetting("bringBack", bringBack ? "1" : "0"))
    return tr(Text::SettingsNotSaved);
  if (params.find("atPointer") && !setPlacingAtPointer(params.get("atPointer") != "0"))
    return tr(Text::SettingsNotSaved);
  // The language: "zh", "en", or "" to follow the system's; in force at once for the words
  // said from now on (the page loads itself again).
  if (params.find("language")) {
    const std::string language = params.get("language");
    if (language != "zh" && language != "en" && !language.empty()) return tr(Text::SettingsNotSaved);
    if (language != settingText("language") && !storeSetting("language", language)) return tr(Text::SettingsNotSaved);
    texts::choose(language);
  }
  return {};
}

}  // namespace

std::string setSettingsReply(const JsonMap& params) {
  JsonMap reply;
  if (const std::string failed = applyOtherSettings(params); !failed.empty()) {
    reply.put("result", "error");
    reply.put("msg", failed);
    return reply.stringify();
  }
  // Only other members given: the hotkey stays as it is. (Nothing at all given is an empty
  // hotkey, refused below.)
  if (!params.find("hotkey") &&
      (params.find("autostart") || params.find("bringBack") || params.find("atPointer") || params.find("language"))) {
    std::string ignored;
    reply.put("result", "ok");
    reply.put("hotkey", hotkeyText(started ? current : configured(ignored)));
    return reply.stringify();
  }
  const std::string written = params.get("hotkey");
  hotkey::Combination keys;
  if (!parseHotkey(written, keys)) {
    reply.put("result", "error");
    reply.put("msg", tr(Text::HotkeyInvalid, {written}));
    return reply.stringify();
  }
  const std::string text = hotkeyText(keys);
  State next = state;
  if (started) {
    switch (installOnWindowThread(keys)) {
      case hotkey::Outcome::Installed:
        next = State::On;
        break;
      case hotkey::Outcome::Taken:
        reply.put("result", "error");
        reply.put("msg",
                  takenText(text) + (state == State::On ? tr(Text::HotkeyStillInUse, {hotkeyText(current)}) : ""));
        return reply.stringify();
      case hotkey::Outcome::Refused:
        reply.put("result", "error");
        reply.put("msg",
                  refusedText(text) + (state == State::On ? tr(Text::HotkeyStillInUse, {hotkeyText(current)}) : ""));
        return reply.stringify();
      case hotkey::Outcome::UnknownKey:
        reply.put("result", "error");
        reply.put("msg", noKeyText(keys.key));
        return reply.stringify();
      case hotkey::Outcome::Unsupported:
        next = State::Unsupported;
        break;
    }
  }
  JsonMap stored = readSettings();
  stored.put("hotkey", text);
  if (!writeSettings(stored)) {
    // The file still names the old combination: hold that one again, so both agree.
    if (started && state == State::On)
      installOnWindowThread(current);
    else if (started)
      uninstallOnWindowThread();
    reply.put("result", "error");
    reply.put("msg", tr(Text::SettingsNotSaved));
    return reply.stringify();
  }
  current = keys;
  state = next;
  reply.put("result", "ok");
  reply.put("hotkey", text);
  return reply.stringify();
}

namespace {

std::string getSettings(const JsonMap&) { return getSettingsReply(); }

const Command commands[] = {
    {"getSettings", getSettings},
    {"setSettings", setSettingsReply},
};

}  // namespace

std::string settingsCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Settings::" + fn);
  return runCommand("Settings", commands, fn, p, "");
}
