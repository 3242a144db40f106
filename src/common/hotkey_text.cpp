// Reading and writing key combinations. Names are matched without regard to case; what is
// written back uses the canonical names of hotkey.h, so a stored text reads back the same.
#include "common/hotkey_text.h"

#include <cstdlib>

namespace {

// Only ASCII A-Z are changed; every other byte is left as it is.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Only spaces and tabs are trimmed. A blank part comes back empty, and parseHotkey rejects it.
std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Name {
  const char* written;
  const char* canonical;
};

// Both spellings are in lower case because parseHotkey lowers each part before looking it up here.
constexpr Name modifierNames[] = {{"ctrl", "Ctrl"}, {"control", "Ctrl"}, {"alt", "Alt"},
                                  {"shift", "Shift"}, {"win", "Win"}, {"super", "Win"}};

constexpr Name keyNames[] = {
    {"space", "Space"},       {"tab", "Tab"},         {"enter", "Enter"},   {"return", "Enter"},
    {"esc", "Esc"},           {"escape", "Esc"},      {"backspace", "Backspace"},
    {"insert", "Insert"},     {"ins", "Insert"},      {"delete", "Delete"}, {"del", "Delete"},
    {"home", "Home"},         {"end", "End"},         {"pageup", "PageUp"}, {"pgup", "PageUp"},
    {"pagedown", "PageDown"}, {"pgdn", "PageDown"},   {"up", "Up"},         {"down", "Down"},
    {"left", "Left"},         {"right", "Right"}};

// 0 means "no modifier", which sends the part on to keyOf.
unsigned modifierOf(const std::string& name) {
  for (const Name& n : modifierNames)
    if (name == n.written) {
      const std::string c = n.canonical;
      return c == "Ctrl" ? hotkey::Ctrl : c == "Alt" ? hotkey::Alt : c == "Shift" ? hotkey::Shift : hotkey::Win;
    }
  return 0;
}

// Accepts "F" followed by one or two digits with a value from 1 to 24. "F0" fails the range check,
// and so does "F25".
bool isFunctionKey(const std::string& key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
  for (size_t i = 1; i < key.size(); ++i)
    if (key[i] < '0' || key[i] > '9') return false;
  if (key[1] == '0') return false;  // "F01" is no key's name
  const int n = std::atoi(key.c_str() + 1);
  return n >= 1 && n <= 24;
}

// The canonical name of a key, or empty.
std::string keyOf(const std::string& name) {
  // A single character is never a function key: "f" is the letter F. Letters are upper-cased,
  // digits are kept as they are, and anything else is no key.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return std::string(1, char(c - 'a' + 'A'));
    if (c >= '0' && c <= '9') return name;
    return {};
  }
  for (const Name& n : keyNames)
    if (name == n.written) return n.canonical;
  // Names in the table are tried first; after that, "f5" is read as "F5".
  std::string upper = name;
  upper[0] = char(upper[0] == 'f' ? 'F' : upper[0]);
  return isFunctionKey(upper) ? upper : std::string();
}

}  // namespace

// Splits the text at each '+', trims and lowers each part, and writes out only on success. For
// example, "ctrl + shift + k" gives Ctrl|Shift and key "K", which hotkeyText writes as
// "Ctrl+Shift+K".
bool parseHotkey(const std::string& text, hotkey::Combination& out) {
  hotkey::Combination keys;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find('+', start);
    const std::string part =
        lower(trimmed(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start)));
    if (part.empty()) return false;  // "Ctrl++", a leading or trailing '+'
    if (const unsigned m = modifierOf(part)) {
      // Synonyms count as the same modifier, so "ctrl+control" fails too.
      if (keys.modifiers & m) return false;
      keys.modifiers |= m;
    } else {
      const std::string key = keyOf(part);
      if (key.empty() || !keys.key.empty()) return false;
      keys.key = key;
    }
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (keys.key.empty()) return false;
  // Shift alone is not enough: "Shift+K" fails, while "Shift+F5" and plain "F5" pass.
  if (!(keys.modifiers & (hotkey::Ctrl | hotkey::Alt | hotkey::Win)) && !isFunctionKey(keys.key)) return false;
  out = keys;
  return true;
}

// The fixed order makes a stored text read back and write out the same.
std::string hotkeyText(const hotkey::Combination& keys) {
  std::string out;
  if (keys.modifiers & hotkey::Ctrl) out += "Ctrl+";
  if (keys.modifiers & hotkey::Alt) out += "Alt+";
  if (keys.modifiers & hotkey::Shift) out += "Shift+";
  if (keys.modifiers & hotkey::Win) out += "Win+";
  return out + keys.key;
}
