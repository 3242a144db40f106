// importDroppedFile: a dropped file becomes an item description (describeFile) handed to the
// page's drop callback; a backup file ({"backup":PATH}) is handed over for the page to offer
// its import. A shortcut is followed to its target; the file's icon is staged as
// icon-0.png in the icons folder; the name is made unique against the store. The store itself
// is never written: the page decides whether to add the item.
#include "dropimport/import.h"

#include "common/globals.h"
#include "common/json_map.h"
#include "common/paths.h"
#include "common/scale.h"
#include "common/script_json.h"
#include "common/trace.h"
#include "host/page.h"
#include "platform/files.h"
#include "platform/icons.h"
#include "platform/main_window.h"
#include "platform/shortcuts.h"
#include "store/item_store.h"

namespace {

const char tracePrefix[] = "_拖放文件处理_ : ";
const int iconLogicalSize = 48;  // the extra-large icon; taken at the screen's scale

bool endsWithExe(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".exe";
}

// name, name_1, name_2, ...: the suffix always goes on the name as given.
std::string uniqueName(const std::string& name) {
  std::string candidate = name;
  for (long n = 1; itemStore.itemExists(candidate); ++n) candidate = name + "_" + std::to_string(n);
  return candidate;
}

// An icon of `logicalSize` pixels at the screen's scale: the page shows it at its logical size,
// so on a screen at 200 % it is taken at twice as many pixels and stays sharp.
std::string iconBytes(const std::string& source, const std::string& path, int logicalSize) {
  const int size = physicalPixels(logicalSize, mainwindow::dpi());
  std::string bytes = icons::extractIconPngAt(source, size);
  if (bytes.empty()) bytes = icons::extractIconPngAt(path, size);
  if (bytes.empty()) bytes.assign(reinterpret_cast<const char*>(default_icon), default_icon_size);
  return bytes;
}

}  // namespace

bool isPlainCallbackName(const std::string& name) {
  bool partStart = true;
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (partStart) return false;  // a leading dot or two in a row
      partStart = true;
    } else if (letter || (digit && !partStart)) {
      partStart = false;
    } else {
      return false;
    }
  }
  return !partStart;  // not empty, no trailing dot
}

namespace {
std::string callbackName;  // the page's function for dropped items; none at start

bool isBackupFile(const std::string& path) {
  static const std::string tail = ".vantrell-backup";
  if (path.size() <= tail.size()) return false;
  std::string end = path.substr(path.size() - tail.size());
  for (char& c : end) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == tail;
}

std::string backupDescription(const std::string& path) {
  ScriptJson description;
  description.init();
  description.set("backup", escapeUnicode(path), false);
  return description.stringify();
}
}  // namespace

namespace dropimport {
void setCallbackName(const std::string& name) { callbackName = name; }
}  // namespace dropimport

void importDroppedFile(const std::string& dropped) {
  traceInfo(tracePrefix + dropped);
  if (!host::pageShown()) {
    traceError(std::string(tracePrefix) + "浏览器句柄 is null.");
    return;
  }
  if (callbackName.empty()) {
    traceInfo(std::string(tracePrefix) + "页面无处理回调函数。");
    return;
  }
  // The name becomes script: anything but a plain name could run as script of its own.
  if (!isPlainCallbackName(callbackName)) {
    traceError(std::string(tracePrefix) + "页面回调函数名无效 : " + callbackName);
    return;
  }

  // A backup of ours is offered for import rather than made an item.
  const std::string description = isBackupFile(dropped) ? backupDescription(dropped) : describeFile(dropped);
  if (description.empty()) return;
  host::runInPage(callbackName + "(" + description + ")");
}

void splitTarget(const std::string& path, std::string& route, std::string& exec) {
  route.clear();
  exec = path;
  const size_t cut = paths::lastSeparator(path);
  if (cut != std::string::npos && cut + 1 < path.size()) {
    route = path.substr(0, cut + 1);
    exec = path.substr(cut + 1);
  }
}

std::string fileIconPng(const std::string& file, int kind) {
  const int size = icons::sizeOfKind(kind);
  if (!shortcuts::isShortcut(file)) return iconBytes(file, file, size);
  shortcuts::Shortcut link;
  shortcuts::read(file, link);
  return iconBytes(link.iconSource, link.target, size);
}

std::string describeFile(const std::string& dropped, const std::string& givenName) {
  std::string path = dropped, param, iconSource = dropped;
  const bool shortcut = shortcuts::isShortcut(dropped);
  shortcuts::Shortcut link;
  if (shortcut) {
    shortcuts::read(dropped, link);  // one that cannot be read leaves every text empty
    path = link.target;
    param = link.arguments;
    iconSource = link.iconSource;
  }

  std::string route, exec;
  splitTarget(path, route, exec);
  std::string name = endsWithExe(exec) ? exec.substr(0, exec.size() - 4) : exec;
  if (name.empty()) return {};
  if (shortcut) name = link.name;
  if (!givenName.empty()) name = givenName;
  if (name.empty()) return {};  // a shortcut whose own name is empty offers no item either

  const std::string bytes = iconBytes(iconSource, path, iconLogicalSize);
  name = uniqueName(name);
  files::replaceFile(paths::join(iconsDirectory, "icon-0.png"), bytes.data(), bytes.size());

  ScriptJson description;
  description.init();
  description.set("webpage", "0", false);
  description.set("param", escapeUnicode(param), false);
  description.set("route", escapeUnicode(route), false);
  description.set("name", escapeUnicode(name), false);
  description.set("exec", escapeUnicode(exec), false);
  description.set("className", "NULL", false);
  description.set("execNum", "0", true);
  description.set("icon", "0", false);
  return description.stringify();
}
