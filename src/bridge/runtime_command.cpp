// Runtime commands. Starting an item answers "ok" only when something was started or a
// running program's window brought back, "cancelled" when the user refused a start as
// administrator (nothing to tell, nothing to count), else the reason as the page shows it
// ("无法启动：…"); showing an item's file answers "ok" whatever happens; an item's command line
// answers its target and arguments quoted as the system's command lines need them. Choosing files opens the desktop's
// chooser and answers the paths; importing a file answers its item description, as a drop hands it over, with its icon
// staged (the page adds one file before it imports the next: they share the staging icon), or why it could not. Listing
// the installed programs answers the desktop's menu, each marked when it is stored already; a
// listed program's icon comes as hexadecimal PNG bytes, which the page makes a picture of. The
// page imports the programs chosen one importFile at a time, in batches of a few milliseconds
// with its progress painted in between, so the window is never held for long. The settings
// commands answer their own reply (see settings.h).
#include "bridge/runtime_command.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "bridge/settings.h"
#include "common/json_map.h"
#include "common/paths.h"
#include "common/trace.h"
#include "dropimport/import.h"
#include "launcher/item_launcher.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/installed.h"
#include "platform/launch.h"
#include "platform/shortcuts.h"
#include "store/item_store.h"

namespace {

void findFile(const std::string& name) {
  std::string route = itemStore.getItemField(name, "route");
  if (route.empty()) return;
  if (!paths::endsWithSeparator(route)) route += paths::separator;
  launch::showInFileManager(route + itemStore.getItemField(name, "exec"));
}

// Why nothing started, as the user reads it: a file that is not there, or a target nothing
// would open (a web page with no browser, an unknown kind of file).
std::string failedStart(const std::string& target, const std::string& webpage) {
  if (target.find_first_not_of(' ') == std::string::npos) return "无法启动：没有目标";
  if (webpage != "1" && !files::exists(target)) return "无法启动：找不到 " + target;
  return "无法启动：没有程序能打开 " + target;
}

// "mode": "new" always starts one; "runas" starts it as administrator; otherwise a program
// that has a window already is brought back, unless the setting says no.
std::string runItem(const JsonMap& p) {
  const std::string mode = p.get("mode");
  if (mode == "runas" && !launch::canElevate()) return "无法启动：此系统不能以管理员身份启动";
  ItemLauncher launcher;
  const ItemLauncher::Mode how = mode == "runas"                    ? ItemLauncher::Mode::AsAdministrator
                                 : mode == "new" || !bringingBack() ? ItemLauncher::Mode::New
                                                                    : ItemLauncher::Mode::BringBack;
  switch (launcher.start(p.get("route"), p.get("exec"), p.get("param"), p.get("webpage"), how)) {
    case ItemLauncher::Outcome::Started:
    case ItemLauncher::Outcome::BroughtBack:
      return "ok";
    case ItemLauncher::Outcome::Refused:
      return "cancelled";
    case ItemLauncher::Outcome::Failed:
      break;
  }
  return launcher.badArguments() ? "无法启动：启动参数无法解析 " + launcher.arguments()
                                 : failedStart(launcher.command(), p.get("webpage"));
}

// {"count":N,"paths":[...]} of the files chosen; none when the user cancelled.
std::string chooseFiles() {
  const std::vector<std::string> chosen = chooser::chooseFiles("添加程序");
  std::string list;
  for (const std::string& path : chosen) list += (list.empty() ? "\"" : ",\"") + escapeUnicode(path) + "\"";
  return "{\"count\":" + std::to_string(chosen.size()) + ",\"paths\":[" + list + "]}";
}

// {"count":N,"programs":[{"path","name","group","target","arguments","stored"},...]}: the
// installed programs, each marked "1" when an item with the same target and arguments is
// stored already (the import skips those).
std::string listInstalled() {
  std::vector<ItemRecord> items;
  itemStore.loadItems(items);
  std::string list;
  std::vector<installed::Program> programs = installed::list();
  std::sort(programs.begin(), programs.end(), [](const installed::Program& a, const installed::Program& b) {
    return std::tie(a.name, a.path) < std::tie(b.name, b.path);
  });
  for (const installed::Program& program : programs) {
    shortcuts::Shortcut link;
    shortcuts::read(program.path, link);
    std::string route, exec;
    splitTarget(link.target, route, exec);
    const bool stored = std::any_of(items.begin(), items.end(), [&](const ItemRecord& r) {
      return !r.webpage && r.route == route && r.exec == exec && r.param == link.arguments;
    });
    JsonMap entry;
    entry.put("path", program.path);
    entry.put("name", program.name);
    entry.put("group", program.group);
    entry.put("target", link.target);
    entry.put("arguments", link.arguments);
    entry.put("stored", stored ? "1" : "0");
    if (!list.empty()) list += ',';
    list += entry.stringify();
  }
  return "{\"count\":" + std::to_string(programs.size()) + ",\"programs\":[" + list + "]}";
}

// The file as an item description, or the reason there is none, as the page shows it.
std::string importFile(const std::string& path, const std::string& name) {
  if (path.empty()) return "无法导入：没有文件";
  if (!files::exists(path)) return "无法导入：找不到 " + path;
  std::string description = describeFile(path, name);
  if (!description.empty()) return description;
  return shortcuts::isShortcut(path) ? "无法导入：快捷方式无法读取 " + path : "无法导入：没有名称 " + path;
}

// A 32 x 32 icon as hexadecimal PNG bytes: plain text for the reply envelope.
std::string iconHex(const std::string& path) {
  static const char digits[] = "0123456789abcdef";
  const std::string bytes = fileIconPng(path, 0);
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace

std::string runtimeCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Runtime::" + fn);
  if (fn == "findFile") {
    findFile(p.get("name"));
  } else if (fn == "runItem") {
    return runItem(p);
  } else if (fn == "commandLine") {
    ItemLauncher launcher;
    launcher.prepare(p.get("route"), p.get("exec"), p.get("param"), p.get("webpage"));
    return launcher.commandText();
  } else if (fn == "chooseFiles") {
    return chooseFiles();
  } else if (fn == "listInstalled") {
    return listInstalled();
  } else if (fn == "programIcon") {
    return iconHex(p.get("path"));
  } else if (fn == "importFile") {
    return importFile(p.get("path"), p.get("name"));
  } else if (fn == "getSettings") {
    return getSettingsReply();
  } else if (fn == "setSettings") {
    return setSettingsReply(p);
  } else {
    traceError("[Native] Undefined Runtime::" + fn);
  }
  return "ok";
}
