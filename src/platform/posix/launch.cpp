// Starting things on linux. Programs: posix_spawn of a regular executable file, its
// arguments split as a shell would. Everything else goes to the desktop's default handler
// (GIO), and "show in folder" asks the file manager over D-Bus (FileManager1.ShowItems),
// falling back to opening the folder.
#include "platform/launch.h"

#include <gio/gio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/handles.h"

extern char** environ;

namespace launch {
namespace {

bool hasScheme(const std::string& target) {
  size_t colon = target.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i)
    if (!g_ascii_isalnum(target[i]) && target[i] != '+' && target[i] != '-' && target[i] != '.') return false;
  return true;
}

// The environment the program was started with, copied before main() and so before the browser
// host sets variables meant only for its own processes (see the host's start-up). What the
// user starts gets this one.
std::vector<std::string> copyEnvironment() {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
  return out;
}
const std::vector<std::string> startEnvironment = copyEnvironment();

// `startEnvironment` for a launch through GIO, which otherwise passes the current one on.
GAppLaunchContext* startEnvironmentContext() {
  GAppLaunchContext* context = g_app_launch_context_new();
  gchar** current = g_get_environ();
  for (gchar** e = current; *e; ++e) {
    const std::string entry = *e;
    g_app_launch_context_unsetenv(context, entry.substr(0, entry.find('=')).c_str());
  }
  g_strfreev(current);
  for (const std::string& s : startEnvironment) {
    const size_t equals = s.find('=');
    if (equals != std::string::npos)
      g_app_launch_context_setenv(context, s.substr(0, equals).c_str(), s.c_str() + equals + 1);
  }
  return context;
}

// A file path becomes a file:// address; an address stays as it is.
std::string uriOf(const std::string& target) {
  if (hasScheme(target)) return target;
  g_autofree char* absolute = g_canonicalize_filename(target.c_str(), nullptr);
  g_autofree char* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  return uri ? uri : "";
}

}  // namespace

bool isProgram(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0;
}

std::string expandVariables(const std::string& text) {
  std::string out;
  size_t i = 0;
  if (!text.empty() && text[0] == '~' && (text.size() == 1 || text[1] == '/')) {
    const char* home = std::getenv("HOME");
    if (home && *home) {
      out = home;
      i = 1;
    }
  }
  auto nameChar = [](char c) { return c == '_' || g_ascii_isalnum(c); };
  while (i < text.size()) {
    if (text[i] != '$') {
      out += text[i++];
      continue;
    }
    const bool braced = i + 1 < text.size() && text[i + 1] == '{';
    size_t start = i + (braced ? 2 : 1), end = start;
    while (end < text.size() && nameChar(text[end])) ++end;
    const bool closed = !braced || (end < text.size() && text[end] == '}');
    const char* value = end > start && closed ? std::getenv(text.substr(start, end - start).c_str()) : nullptr;
    if (!value) {  // not a variable, or one that is not set: as written
      out += text[i++];
      continue;
    }
    out += value;
    i = end + (braced ? 1 : 0);
  }
  return out;
}

int startProcess(const std::string& file, const std::string& commandLine, const std::string& workingDirectory) {
  if (!isProgram(file)) return 0;
  gchar** parsed = nullptr;
  int count = 0;
  if (commandLine.find_first_not_of(' ') != std::string::npos &&
      !g_shell_parse_argv(commandLine.c_str(), &count, &parsed, nullptr))
    return unusableArguments;
  std::vector<char*> argv{const_cast<char*>(file.c_str())};
  for (int i = 0; i < count; ++i) argv.push_back(parsed[i]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
  std::vector<char*> envp;
  envp.reserve(startEnvironment.size() + 1);
  for (const std::string& e : startEnvironment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  g_strfreev(parsed);
  if (rc != 0) return 0;
  // Reaped from the main loop when it ends: nobody waits for it otherwise.
  g_child_watch_add(pid, [](GPid child, gint, gpointer) { g_spawn_close_pid(child); }, nullptr);
  return int(pid);
}

bool shellOpen(const std::string& file, const std::string&, const std::string&) {
  // A file that is not there has no handler, whatever GIO would guess from its name.
  if (!hasScheme(file) && !g_file_test(file.c_str(), G_FILE_TEST_EXISTS)) return false;
  const std::string uri = uriOf(file);
  if (uri.empty()) return false;
  g_autoptr(GAppLaunchContext) context = startEnvironmentContext();
  return g_app_info_launch_default_for_uri(uri.c_str(), context, nullptr);
}

void showInFileManager(const std::string& path) {
  const std::string uri = uriOf(path);
  if (uri.empty()) return;
  g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  bool shown = false;
  if (bus) {
    const gchar* uris[] = {uri.c_str(), nullptr};
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    shown = reply != nullptr;
  }
  if (shown) return;
  g_autofree char* folder = g_path_get_dirname(path.c_str());
  shellOpen(path.back() == '/' ? path : folder, "", "");  // nothing to tell if it fails: it is a courtesy
}

ShellOutcome shellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                          const std::string& workingDirectory) {
  if (verb != "open") return ShellOutcome::Failed;  // no administrator start from here
  return shellOpen(file, parameters, workingDirectory) ? ShellOutcome::Started : ShellOutcome::Failed;
}

bool canElevate() { return false; }

// Letters, digits, a few marks no shell treats specially and every byte of a multi-byte UTF-8
// character stand as they are; anything else is quoted.
std::string quoteArgument(const std::string& word) {
  bool plain = !word.empty();
  for (unsigned char c : word)
    if (!(c >= 0x80 || g_ascii_isalnum(c) || std::string("_/.,:@%+=-").find(char(c)) != std::string::npos))
      plain = false;
  if (plain) return word;
  g_autofree char* quoted = g_shell_quote(word.c_str());
  return quoted;
}

}  // namespace launch
