// Backups of the user's launcher in one file of our own, NAME.vantrell-backup: a SQLite
// database holding the store's own tables as they are (categories, items, the item counter,
// aliases, learned picks), each item's icon PNG as a blob (table icon), and a table backupInfo
// saying what the file is: its kind, format version, time, counts and the settings text.
//
// A backup file is read through a read-only connection of its own, with the schema not
// trusted: a file with views, triggers, virtual or generated columns, a later format, counts
// that differ from what it holds, or damage SQLite finds is refused whole with the reason;
// rows that cannot be right (empty names, control characters, texts that are no UTF-8, icons
// that are not PNG or are huge, icon numbers that are not numbers) are left out with theirs.
// Texts are copied as SQLite's own UTF-8 bytes, never through the program's code page, so a
// round trip keeps every character on every target. Only files named App/icons/icon-N.png
// (N a decimal number) are ever written from a backup, and never one that is there already.
//
// An import is one transaction of the store: the icons it needs are written first under
// numbers no file or row has, the rows then go in and are committed, and on any failure the
// icons written are removed again. The store thus holds the old state or the new one.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "store/item_store.h"

namespace backup {

constexpr int formatVersion = 1;
constexpr const char* extension = ".vantrell-backup";
// No launcher holds as many; a file that says it does is refused.
constexpr int64_t maxCategories = 10000, maxItems = 100000;
constexpr int64_t maxIconBytes = 1 << 20;

struct Summary {
  int version = 0;
  int64_t time = 0;  // seconds since 1970
  int64_t categories = 0, items = 0, icons = 0;
};

// Writes the store and its icons to `path`, with the settings text: empty when the whole file
// is in place, else why not, for the user (no file is then left at `path`, unless one was).
std::string exportTo(ItemStore& store, const std::string& path, const std::string& settings);

// What the file holds: empty when it is a sound backup of a format this version reads, else
// why not, for the user.
std::string read(const std::string& path, Summary& summary);

enum class Mode { Merge, Replace };

struct Outcome {
  int64_t categories = 0, items = 0, skipped = 0;  // what came in, and what was left out
  std::vector<std::string> notes;                  // why rows were left out, for the user
  std::string settings;                            // the backup's settings text
};

// Merge: categories joined by name, items whose target and arguments are stored already left
// out, names made unique, icons numbered anew. Replace: the store's categories, items, aliases
// and picks become the backup's. Empty when the import is committed, else why nothing changed.
std::string import(ItemStore& store, const std::string& path, Mode mode, Outcome& outcome);

// --- automatic backups, in Bin/backups of the program folder ---

std::string folder(const std::string& runDirectory);
// Today's backup, unless it is there: daily-YYYYMMDD, and weekly-YYYYMMDD (the week's Monday)
// when the week has none; beyond the newest 7 daily and 4 weekly ones the older go. Empty when
// today's is there, else why it is not.
std::string keepDaily(ItemStore& store, const std::string& settings, std::time_t now);
// One more before a change that destroys (removing a category with items, replacing on import):
// the path written, or empty with `why` set. The newest 10 of these are kept.
std::string beforeChange(ItemStore& store, const std::string& settings, const std::string& change, std::string& why);
// The newest automatic backup that reads sound, or empty.
std::string newestSound(const std::string& runDirectory, Summary& summary);

}  // namespace backup
