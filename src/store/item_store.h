// ItemStore: the user's categories (table menuList) and items (table itemList) in the store
// file Bin/Data.db of the program folder, written from the built-in template when missing,
// its four categories then named in the language in force (common/texts.h).
//
// Every operation is one SQL text built from fixed pieces and the caller's values, each value
// quoted with its single quotes doubled (the launch counter binds its name instead); column
// names come only from the program. Texts are program code page texts. Without a connection
// every operation fails quietly.
//
// Find by typing keeps aliases and learned picks in two tables of their own; a store file
// without them opens as it is and gains them, the category and item tables unchanged.
//
// A store file that SQLite finds damaged when connecting (no database, a failed quick_check,
// its tables gone) is never written over: it is kept beside as Data.db.damaged-<time>, the
// rows of its categories and items that can still be read go into a fresh store from the
// template, and a notice says so once. A store that is only busy or unreadable for a moment
// is left as it is.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sqlite/sqlite_db.h"

struct ItemRecord {
  std::string name;
  bool webpage = false;
  std::string exec;
  std::string param;
  std::string route;
  std::string className;
  int32_t execNum = 0;
  int32_t icon = 0;
};

class ItemStore {
public:
  ItemStore() = default;
  explicit ItemStore(const std::string& runDirectory) : runDirectory_(runDirectory) {}

  bool connect();
  // Opens the store file as connect() left it, for work on a thread of its own beside the
  // program's connection (a backup job): no template, no check, no repair.
  bool openBeside();
  // Ends the connection; the program itself keeps it for its whole run.
  bool close() { return connection_.close(); }
  void loadItems(std::vector<ItemRecord>& items);
  void loadMenuNames(std::vector<std::string>& names);
  bool insertMenu(const std::string& id, const std::string& className);
  bool renameMenuRow(const std::string& className, const std::string& newName);
  bool setMenuId(const std::string& className, const std::string& id);
  bool moveItemsToMenu(const std::string& className, const std::string& newName);
  bool deleteMenuRow(const std::string& className);
  std::string getItemField(const std::string& name, const std::string& column);
  bool setItemField(const std::string& name, const std::string& column, const std::string& value);
  bool deleteItem(const std::string& name);
  bool deleteItemsOfMenu(const std::string& className);
  bool itemExists(const std::string& name);
  int64_t countItemsOfMenu(const std::string& className);
  bool insertItem(const std::string& name, const std::string& webpage, const std::string& param,
                  const std::string& exec, const std::string& route, const std::string& className,
                  const std::string& icon);
  // One more start of the named item: true when an item of that name was counted.
  bool addExecNum(const std::string& name);

  // What find by typing keeps beside the items, in tables of their own (itemAlias,
  // learnedPick), made at connect where a store file lacks them: the short names a user gives
  // an item, and the items picked after typing a query, the newest maxPicks of them.
  static constexpr int maxPicks = 2000;
  struct Alias {
    std::string name, alias;
  };
  struct Pick {
    std::string query, name;
    int64_t time = 0;  // milliseconds since 1970
  };
  void loadAliases(std::vector<Alias>& aliases);
  bool setAliases(const std::string& name, const std::vector<std::string>& aliases);
  void loadPicks(std::vector<Pick>& picks);
  bool addPick(const std::string& query, const std::string& name, int64_t time);
  bool clearPicks();
  // The item's aliases and picks go with it, or follow its new name.
  bool forgetItem(const std::string& name);
  bool forgetItemsOfMenu(const std::string& className);
  bool renameInFind(const std::string& name, const std::string& newName);
  // Runs `change` (a callable giving true when all of its writes went through) as one
  // transaction: the store holds all of its writes or none of them.
  template <class Change>
  bool atomically(Change change) {
    if (!connection_.execute("begin immediate")) return false;
    if (change() && connection_.execute("commit")) return true;
    connection_.execute("rollback");
    return false;
  }

  std::string filePath() const;
  std::string directory() const { return runDirectory_; }
  // What connect() did about a damaged store, for the user; empty when nothing. Given once.
  std::string takeNotice();
  // Whether connect() found the store damaged and started a fresh one.
  bool healed() const { return healed_; }
  // The connection itself, for the backups, which copy and fill whole tables.
  SqliteDb& connection() { return connection_; }

private:
  enum class Health { Sound, Damaged, Unknown };
  Health examine();
  bool heal();
  bool makeFindTables();

  std::string runDirectory_;
  SqliteDb connection_;
  std::string notice_;
  bool healed_ = false;
};

// The program's one store, made at start-up for the program folder.
extern ItemStore itemStore;

// The template store file carried inside the program.
extern const unsigned char store_template[];
extern const std::size_t store_template_size;
