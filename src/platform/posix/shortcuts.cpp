// Shortcuts on linux: .desktop launchers. Exec= gives the target (looked up on PATH when it
// names no folder) and the arguments, with the field codes (%f, %U, %i, ...) removed, as the
// Desktop Entry format says; Icon= is where the icon comes from; the name is the launcher's
// Name in the user's language, else the file name without ".desktop".
#include "platform/shortcuts.h"

#include <glib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace shortcuts {
namespace {

const char suffix[] = ".desktop";
const size_t suffixLength = sizeof suffix - 1;

struct GFreeText {
  void operator()(char* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeText>;

struct KeyFileFree {
  void operator()(GKeyFile* k) const { g_key_file_free(k); }
};

// An argument without its field codes; `whole` says the argument was nothing but one code,
// which removes the argument itself. "%%" is a literal "%".
std::string withoutFieldCodes(const std::string& argument, bool& whole) {
  static const char codes[] = "fFuUdDnNickvm";
  whole = argument.size() == 2 && argument[0] == '%' && std::strchr(codes, argument[1]) && argument[1];
  std::string out;
  for (size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] != '%' || i + 1 >= argument.size()) {
      out += argument[i];
      continue;
    }
    char code = argument[++i];
    if (code == '%') out += '%';
    // Any other code, known or not, is dropped.
  }
  return out;
}

// Quoted for the shell-like splitting the launcher does, only when it needs to be.
std::string shellWord(const std::string& word) {
  bool plain = !word.empty();
  for (unsigned char c : word)
    if (!(g_ascii_isalnum(c) || std::strchr("-_+=.,/:@%", c) || c >= 0x80)) plain = false;
  if (plain) return word;
  GText quoted(g_shell_quote(word.c_str()));
  return quoted.get();
}

}  // namespace

bool isShortcut(const std::string& path) {
  return path.size() >= suffixLength &&
         g_ascii_strcasecmp(path.c_str() + path.size() - suffixLength, suffix) == 0;
}

// The user's terminal: $TERMINAL, else the system's choice (x-terminal-emulator); empty when
// there is none.
static std::string terminalProgram() {
  const char* chosen = g_getenv("TERMINAL");
  for (const char* name : {chosen, "x-terminal-emulator"}) {
    if (!name || !*name) continue;
    if (std::strchr(name, '/')) return name;
    GText found(g_find_program_in_path(name));
    if (found) return found.get();
  }
  return {};
}

bool read(const std::string& path, Shortcut& out) {
  out = Shortcut{};
  std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
  if (!g_key_file_load_from_file(keys.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) return false;
  const char* group = G_KEY_FILE_DESKTOP_GROUP;
  GText exec(g_key_file_get_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr));
  if (!exec || !*exec) return false;
  int count = 0;
  gchar** argv = nullptr;
  if (!g_shell_parse_argv(exec.get(), &count, &argv, nullptr)) return false;
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    bool whole = false;
    std::string word = withoutFieldCodes(argv[i], whole);
    if (!whole) words.push_back(word);
  }
  g_strfreev(argv);
  if (words.empty() || words[0].empty()) return false;

  out.target = words[0];
  if (out.target.find('/') == std::string::npos) {
    GText found(g_find_program_in_path(out.target.c_str()));
    if (found) out.target = found.get();
  }
  for (size_t i = 1; i < words.size(); ++i) out.arguments += (i > 1 ? " " : "") + shellWord(words[i]);

  GText icon(g_key_file_get_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
  out.iconSource = icon && *icon ? path : out.target;  // the icon code reads Icon= itself

  // A program meant for a terminal starts in the user's own ("-e", which terminals share).
  if (g_key_file_get_boolean(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_TERMINAL, nullptr)) {
    const std::string terminal = terminalProgram();
    if (!terminal.empty()) {
      out.arguments = "-e " + shellWord(out.target) + (out.arguments.empty() ? "" : " " + out.arguments);
      out.target = terminal;
    }
  }

  GText name(g_key_file_get_locale_string(keys.get(), group, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr));
  if (name && *name) {
    out.name = name.get();
  } else {
    GText base(g_path_get_basename(path.c_str()));
    out.name = base.get();
    if (isShortcut(out.name)) out.name.resize(out.name.size() - suffixLength);
  }
  return true;
}

}  // namespace shortcuts
