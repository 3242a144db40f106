// DB commands (see db_command.h). The two lists are written by list_reply; a change of several
// writes is made whole or not at all, and icon files go only with their rows.
#include "bridge/db_command.h"

#include "bridge/backup_command.h"
#include "bridge/command_table.h"
#include "bridge/list_reply.h"
#include "common/globals.h"
#include "common/paths.h"
#include "common/trace.h"
#include "platform/files.h"
#include "platform/path_syntax.h"
#include "store/item_store.h"

namespace {

bool isIconNumber(const std::string& n) {
  if (n.empty()) return false;
  for (char c : n)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string iconPath(const std::string& n) { return paths::join(iconsDirectory, "icon-" + n + ".png"); }

void deleteIconFile(const std::string& n) {
  if (isIconNumber(n)) files::deleteFile(iconPath(n));
}

void deleteIconFiles(const std::string& list) {
  size_t start = 0;
  for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    deleteIconFile(list.substr(start, comma - start));
  if (start < list.size()) deleteIconFile(list.substr(start));
}

std::string menuList(const JsonMap&) {
  std::vector<std::string> names;
  itemStore.loadMenuNames(names);
  return menuListReply(names);
}

std::string itemList(const JsonMap&) {
  std::vector<ItemRecord> records;
  itemStore.loadItems(records);
  return itemListReply(records);
}

std::string addItem(const JsonMap& p) {
  const std::string icon = p.get("icon");
  bool ok = itemStore.insertItem(p.get("name"), p.get("webpage") == "1" ? "真" : "假", p.get("param"),
                                 p.get("exec"), p.get("route"), p.get("className"), icon);
  if (!ok) {
    traceError("[Native] DB::addItem 添加游戏失败/" + p.stringify());
    return "error";
  }
  const std::string target = iconPath(icon);
  if (isIconNumber(icon) && isValidFilePath(target)) files::moveFile(iconPath("0"), target);
  return "ok";
}

// The page counts a start after it has made it: an unknown name or a failed write is only
// traced, and answered "error" so the page may trace it too.
std::string addExecNum(const JsonMap& p) {
  if (itemStore.addExecNum(p.get("name"))) return "ok";
  traceError("[Native] DB::addExecNum 计数失败/" + p.get("name"));
  return "error";
}

// A change that did not reach the store answers "error", which the page tells the user.
std::string written(const char* fn, bool ok, const JsonMap& p) {
  if (ok) return "ok";
  traceError(std::string("[Native] DB::") + fn + " 写入失败/" + p.stringify());
  return "error";
}

std::string addMenu(const JsonMap& p) {
  return written("addMenu", itemStore.insertMenu(p.get("ID"), p.get("className")), p);
}

std::string renameMenu(const JsonMap& p) {
  const bool ok = itemStore.atomically([&] {
    return itemStore.renameMenuRow(p.get("className"), p.get("newName")) &&
           itemStore.moveItemsToMenu(p.get("className"), p.get("newName"));
  });
  return written("renameMenu", ok, p);
}

std::string modifyMenuID(const JsonMap& p) {
  return written("modifyMenuID", itemStore.setMenuId(p.get("className"), p.get("ID")), p);
}

std::string removeMenu(const JsonMap& p) {
  // A category with items goes with them: a backup first, which the user may restore.
  if (itemStore.countItemsOfMenu(p.get("className")) > 0) backupBeforeChange("remove-category");
  const bool ok = itemStore.atomically([&] {
    return itemStore.forgetItemsOfMenu(p.get("className")) && itemStore.deleteItemsOfMenu(p.get("className")) &&
           itemStore.deleteMenuRow(p.get("className"));
  });
  if (ok) deleteIconFiles(p.get("delIconStr"));
  return written("removeMenu", ok, p);
}

std::string modifyItem(const JsonMap& p) {
  const bool ok = itemStore.atomically([&] {
    return itemStore.setItemField(p.get("oldName"), "name", p.get("name")) &&
           itemStore.renameInFind(p.get("oldName"), p.get("name")) &&
           itemStore.setItemField(p.get("name"), "route", p.get("route")) &&
           itemStore.setItemField(p.get("name"), "exec", p.get("exec")) &&
           itemStore.setItemField(p.get("name"), "param", p.get("param"));
  });
  return written("modifyItem", ok, p);
}

std::string modifyItemMenu(const JsonMap& p) {
  return written("modifyItemMenu", itemStore.setItemField(p.get("name"), "className", p.get("className")), p);
}

std::string removeItem(const JsonMap& p) {
  const bool ok =
      itemStore.atomically([&] { return itemStore.forgetItem(p.get("name")) && itemStore.deleteItem(p.get("name")); });
  if (ok) deleteIconFile(p.get("icon"));
  return written("removeItem", ok, p);
}

const Command lists[] = {
    {"getMenuList", menuList},
    {"getItemList", itemList},
};

const Command changes[] = {
    {"addItem", addItem},       {"addExecNum", addExecNum},         {"addMenu", addMenu},
    {"renameMenu", renameMenu}, {"modifyMenuID", modifyMenuID},     {"removeMenu", removeMenu},
    {"modifyItem", modifyItem}, {"modifyItemMenu", modifyItemMenu}, {"removeItem", removeItem},
};

}  // namespace

bool isValidFilePath(const std::string& path) {
  if (!path_syntax::isAbsoluteLocal(path)) return false;
  const std::string name = files::fileNamePart(path);
  return !name.empty() && name.back() != '\\' && name.find_first_of("?/\\<>*|:\"") == std::string::npos;
}

std::string dbCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] DB::" + fn);
  for (const Command& c : lists)
    if (fn == c.name) return c.handler(p);
  // The first change of a day finds the day's backup made, of the store as it was.
  keepDailyBackup();
  return runCommand("DB", changes, fn, p, "ok");
}
