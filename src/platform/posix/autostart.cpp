// Starting with the session on linux: an XDG autostart entry, a desktop file in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is not set). The desktops read it
// at login and run its Exec line. The desktop's own settings turn an entry off with Hidden=true
// or X-GNOME-Autostart-enabled=false: such an entry reads as off.
#include "platform/autostart.h"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/handles.h"

namespace autostart {
namespace {

std::string configHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;  // a relative one is invalid and ignored
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config";
}

std::string folder() { return configHome() + "/autostart"; }

constexpr const char* group = "Desktop Entry";

// One word of an Exec line: in double quotes when it holds a character the desktop entry
// rules reserve, with ", `, $ and \ escaped inside them; '%' doubled, as field codes begin with it.
std::string execWord(const std::string& word) {
  std::string escaped;
  bool reserved = word.empty();
  for (char c : word) {
    if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) reserved = true;
    if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
    escaped += c;
    if (c == '%') escaped += '%';
  }
  if (!reserved) return escaped;
  return '"' + escaped + '"';
}

// The program an Exec line starts: its first word, quotes and escapes undone.
std::string programOf(const std::string& exec) {
  std::string line;
  for (size_t i = 0; i < exec.size(); ++i) {
    line += exec[i];
    if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') ++i;
  }
  gchar** words = nullptr;
  int count = 0;
  if (!g_shell_parse_argv(line.c_str(), &count, &words, nullptr)) return {};
  std::string first = count > 0 ? words[0] : "";
  g_strfreev(words);
  return first;
}

struct Entry {
  bool present = false;
  bool ours = false;     // names the program
  bool enabled = false;  // not turned off by the desktop's settings
};

Entry read(const std::string& name, const std::string& program) {
  Entry entry;
  g_autoptr(GKeyFile) file = g_key_file_new();
  if (!g_key_file_load_from_file(file, location(name).c_str(), G_KEY_FILE_NONE, nullptr)) return entry;
  entry.present = true;
  g_autofree char* exec = g_key_file_get_string(file, group, "Exec", nullptr);
  entry.ours = exec && programOf(exec) == program;
  const bool hidden = g_key_file_get_boolean(file, group, "Hidden", nullptr);
  GError* error = nullptr;
  const bool gnomeEnabled = g_key_file_get_boolean(file, group, "X-GNOME-Autostart-enabled", &error);
  entry.enabled = !hidden && (error != nullptr || gnomeEnabled);
  if (error) g_error_free(error);
  return entry;
}

}  // namespace

std::string location(const std::string& name) { return folder() + "/" + name + ".desktop"; }

bool isOn(const std::string& name, const std::string& program) {
  const Entry entry = read(name, program);
  return entry.present && entry.ours && entry.enabled;
}

bool turnOn(const std::string& name, const std::string& program, const std::string& arguments) {
  if (g_mkdir_with_parents(folder().c_str(), 0700) != 0) return false;
  g_autoptr(GKeyFile) file = g_key_file_new();
  g_key_file_set_string(file, group, "Type", "Application");
  g_key_file_set_string(file, group, "Name", name.c_str());
  g_key_file_set_string(file, group, "Comment", "Starts hidden; its hotkey shows it");
  g_key_file_set_string(file, group, "Exec", (execWord(program) + (arguments.empty() ? "" : " " + arguments)).c_str());
  g_autofree char* directory = g_path_get_dirname(program.c_str());
  const std::string icon = std::string(directory) + "/App/img/logo.png";
  if (g_file_test(icon.c_str(), G_FILE_TEST_EXISTS)) g_key_file_set_string(file, group, "Icon", icon.c_str());
  g_key_file_set_boolean(file, group, "Terminal", FALSE);
  g_key_file_set_boolean(file, group, "X-GNOME-Autostart-enabled", TRUE);
  gsize size = 0;
  g_autofree char* text = g_key_file_to_data(file, &size, nullptr);
  return text && g_file_set_contents(location(name).c_str(), text, gssize(size), nullptr) && isOn(name, program);
}

bool turnOff(const std::string& name, const std::string& program) {
  const Entry entry = read(name, program);
  if (!entry.present || !entry.ours) return true;  // nothing of ours there
  return unlink(location(name).c_str()) == 0;
}

}  // namespace autostart
