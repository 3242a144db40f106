// Backups: export (VACUUM INTO, then the icons and backupInfo added to the copy), reading a
// backup file without trusting it, the import in one transaction, and the automatic backups.
//
// Divided into: raw statements and checks of texts; the source (a backup file opened and
// examined); export; import; automatic backups.
#include "store/backup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "common/globals.h"
#include "common/paths.h"
#include "common/texts.h"
#include "common/trace.h"
#include "platform/files.h"
#include "sqlite/sqlite_api.h"

namespace backup {

using texts::Text;
using texts::tr;

namespace {

const char kind[] = "vantrell-backup";
const char pngMagic[] = "\x89PNG\r\n\x1a\n";
constexpr size_t maxTextBytes = 4096;
constexpr int keptDaily = 7, keptWeekly = 4, keptBefore = 10;

// --- raw statements and checks of texts ---

// One prepared statement whose texts are SQLite's own UTF-8 bytes, unconverted: a backup keeps
// characters the program's code page cannot hold. Finalized at its end.
class Raw {
public:
  Raw(sqlite::Db* db, const std::string& sql) {
    ok_ = sqlite::prepare_v2(db, sql.c_str(), int(sql.size() + 1), &stmt_, nullptr) == sqlite::OK && stmt_;
  }
  ~Raw() {
    if (stmt_) sqlite::finalize(stmt_);
  }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  bool ok() const { return ok_; }
  // The next row; false at the end and on an error (told apart by done()).
  bool row() {
    last_ = ok_ ? sqlite::step(stmt_) : sqlite::MISUSE;
    return last_ == sqlite::ROW;
  }
  bool done() const { return last_ == sqlite::DONE; }
  void reset() {
    sqlite::reset(stmt_);
    sqlite::clear_bindings(stmt_);
  }
  // Runs a statement that gives no rows, with its bindings, and readies it for the next run.
  bool run() {
    const bool good = ok_ && sqlite::step(stmt_) == sqlite::DONE;
    sqlite::reset(stmt_);
    sqlite::clear_bindings(stmt_);
    return good;
  }
  std::string text(int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite::column_text(stmt_, i));
    return p ? std::string(p, size_t(sqlite::column_bytes(stmt_, i))) : std::string();
  }
  std::string blob(int i) {
    const auto* p = static_cast<const char*>(sqlite::column_blob(stmt_, i));
    const int n = sqlite::column_bytes(stmt_, i);
    return p && n > 0 ? std::string(p, size_t(n)) : std::string();
  }
  int64_t integer(int i) { return sqlite::column_int64(stmt_, i); }
  void bindText(int i, const std::string& s) {
    sqlite::bind_text(stmt_, i, s.data(), int(s.size()), sqlite::TRANSIENT);
  }
  void bindBlob(int i, const std::string& s) {
    sqlite::bind_blob(stmt_, i, s.data(), int(s.size()), sqlite::TRANSIENT);
  }
  void bindInteger(int i, int64_t v) { sqlite::bind_int64(stmt_, i, v); }
  void bindNull(int i) { sqlite::bind_null(stmt_, i); }

private:
  sqlite::Stmt* stmt_ = nullptr;
  bool ok_ = false;
  int last_ = sqlite::OK;
};

bool run(sqlite::Db* db, const std::string& sql) { return sqlite::exec(db, sql.c_str(), nullptr) == sqlite::OK; }

// One integer a query gives, or `otherwise`.
int64_t single(sqlite::Db* db, const std::string& sql, int64_t otherwise) {
  Raw q(db, sql);
  return q.row() ? q.integer(0) : otherwise;
}

// Well-formed UTF-8 of at most maxTextBytes, without control characters.
bool soundText(const std::string& s) {
  if (s.size() > maxTextBytes) return false;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool isNumber(const std::string& s, size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value placed between single quotes: each quote doubled.
std::string quoted(const std::string& value) {
  std::string out = "'";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string iconFile(int64_t n) { return paths::join(iconsDirectory, "icon-" + std::to_string(n) + ".png"); }

std::string readWhole(const std::string& path, int64_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return int64_t(bytes.size()) > limit ? std::string() : bytes;
}

bool isPng(const std::string& bytes) {
  return bytes.size() > 8 && bytes.compare(0, 8, pngMagic, 8) == 0 && int64_t(bytes.size()) <= maxIconBytes;
}

void removeFileAndJournal(const std::string& path) {
  files::deleteFile(path);
  files::deleteFile(path + "-journal");
}

// --- the source: a backup file opened and examined ---

// A backup file, read-only: the file is never written, whatever journal lies beside it.
class Source {
public:
  ~Source() { sqlite::close(db_); }
  sqlite::Db* db() const { return db_; }
  bool hasTable(const std::string& name) const { return tables_.count(name) > 0; }
  const std::string& settings() const { return settings_; }

  std::string open(const std::string& path, Summary& summary) {
    if (path.empty()) return tr(Text::BackupNoneChosen);
    if (!files::exists(path)) return tr(Text::BackupNotFound, {path});
    if (sqlite::open_v2(sqlite::toUtf8(path).c_str(), &db_, sqlite::OPEN_READONLY, nullptr) != sqlite::OK)
      return notABackup();
    // Functions named in the file's schema must be harmless ones; pages are checked as read.
    run(db_, "pragma trusted_schema=off");
    run(db_, "pragma cell_size_check=on");
    if (std::string why = examineSchema(); !why.empty()) return why;
    if (std::string why = readInfo(summary); !why.empty()) return why;
    for (const char* table : {"menuList", "itemList", "icon"})
      if (!hasTable(table)) return tr(Text::BackupTableMissing, {table});
    Raw check(db_, "pragma quick_check");
    if (!check.row() || check.text(0) != "ok") return damaged();
    return countRows(summary);
  }

private:
  static std::string notABackup() { return tr(Text::BackupNotABackup); }
  static std::string damaged() { return tr(Text::BackupDamaged); }

  // Tables only, each a plain one without generated columns: nothing in the file runs when read.
  std::string examineSchema() {
    Raw schema(db_, "select type, name, coalesce(sql, '') from sqlite_master");
    if (!schema.ok()) return sqlite::errcode(db_) == sqlite::CORRUPT ? damaged() : notABackup();
    while (schema.row()) {
      const std::string type = schema.text(0), name = schema.text(1), sql = schema.text(2);
      if (type == "view" || type == "trigger") return tr(Text::BackupViewOrTrigger);
      if (type != "table") continue;
      std::string head = sql.substr(0, 13);
      std::transform(head.begin(), head.end(), head.begin(),
                     [](char c) { return char(c >= 'a' && c <= 'z' ? c - 32 : c); });
      if (head.rfind("CREATE TABLE", 0) != 0 && name.rfind("sqlite_", 0) != 0)
        return tr(Text::BackupStrangeTable, {sqlite::fromUtf8(name.c_str())});
      tables_.insert(name);
    }
    if (!schema.done()) return sqlite::errcode(db_) == sqlite::NOTADB ? notABackup() : damaged();
    for (const std::string& table : tables_)
      if (single(db_, "select count(*) from pragma_table_xinfo(" + quoted(table) + ") where hidden != 0", 1) != 0)
        return tr(Text::BackupComputedColumns, {sqlite::fromUtf8(table.c_str())});
    return {};
  }

  std::string readInfo(Summary& summary) {
    if (!hasTable("backupInfo")) return notABackup();
    Raw info(db_, "select cast(key as text), cast(value as text) from backupInfo");
    if (!info.ok()) return notABackup();
    std::map<std::string, std::string> values;
    while (info.row()) values[info.text(0)] = info.text(1);
    if (!info.done()) return damaged();
    if (values["kind"] != kind || !isNumber(values["version"], 9)) return notABackup();
    summary.version = std::stoi(values["version"]);
    if (summary.version < 1) return notABackup();
    if (summary.version > formatVersion) return tr(Text::BackupNewerFormat, {values["version"]});
    summary.time = isNumber(values["time"], 18) ? std::stoll(values["time"]) : 0;
    for (const char* key : {"categories", "items", "icons"})
      if (!isNumber(values[key], 9)) return notABackup();
    claimed_[0] = std::stoll(values["categories"]);
    claimed_[1] = std::stoll(values["items"]);
    claimed_[2] = std::stoll(values["icons"]);
    settings_ = sqlite::fromUtf8(values["settings"].c_str());
    return {};
  }

  // What the file says it holds must be what it holds: a file cut short or added to is refused.
  std::string countRows(Summary& summary) {
    summary.categories = single(db_, "select count(*) from menuList", -1);
    summary.items = single(db_, "select count(*) from itemList", -1);
    summary.icons = single(db_, "select count(*) from icon", -1);
    if (summary.categories < 0 || summary.items < 0 || summary.icons < 0) return damaged();
    if (summary.categories > maxCategories || summary.items > maxItems || summary.icons > maxItems)
      return tr(Text::BackupTooLarge, {std::to_string(summary.items)});
    if (summary.categories != claimed_[0] || summary.items != claimed_[1] || summary.icons != claimed_[2])
      return tr(Text::BackupCountsDiffer);
    return {};
  }

  sqlite::Db* db_ = nullptr;
  std::set<std::string> tables_;
  int64_t claimed_[3] = {0, 0, 0};
  std::string settings_;
};

}  // namespace

// --- export ---

std::string exportTo(ItemStore& store, const std::string& path, const std::string& settings) {
  if (path.empty()) return tr(Text::BackupNoPlaceChosen);
  const std::string part = path + ".part";
  removeFileAndJournal(part);
  SqliteDb& connection = store.connection();
  if (!connection.execute("vacuum into " + quoted(part))) {
    const std::string why = connection.errorMessage();
    removeFileAndJournal(part);
    return tr(Text::BackupNotWritten, {why.empty() ? path : why});
  }
  sqlite::Db* db = nullptr;
  bool ok = sqlite::open_v2(sqlite::toUtf8(part).c_str(), &db, sqlite::OPEN_READWRITE, nullptr) == sqlite::OK;
  // A copy that fails is removed whole: it needs no journal of its own.
  ok = ok && run(db, "pragma journal_mode=off") && run(db, "begin") &&
       run(db, "create table backupInfo (key TEXT PRIMARY KEY, value)") &&
       run(db, "create table icon (number INTEGER PRIMARY KEY, png BLOB NOT NULL)");
  int64_t icons = 0;
  if (ok) {
    // The icons of the items as the copy holds them, each file read once.
    Raw numbers(db, "select distinct icon from itemList");
    Raw add(db, "insert into icon (number, png) values (?1, ?2)");
    ok = numbers.ok() && add.ok();
    while (ok && numbers.row()) {
      const std::string n = numbers.text(0);
      if (!isNumber(n, 9)) continue;
      const std::string bytes = readWhole(iconFile(std::stoll(n)), maxIconBytes);
      if (!isPng(bytes)) continue;
      add.bindInteger(1, std::stoll(n));
      add.bindBlob(2, bytes);
      ok = add.run();
      ++icons;
    }
    ok = ok && numbers.done();
  }
  if (ok) {
    Raw info(db, "insert into backupInfo (key, value) values (?1, ?2)");
    const std::pair<const char*, std::string> rows[] = {
        {"kind", kind},
        {"version", std::to_string(formatVersion)},
        {"time", std::to_string(int64_t(std::time(nullptr)))},
        {"categories", std::to_string(single(db, "select count(*) from menuList", -1))},
        {"items", std::to_string(single(db, "select count(*) from itemList", -1))},
        {"icons", std::to_string(icons)},
        {"settings", sqlite::toUtf8(settings)},
    };
    for (const auto& [key, value] : rows) {
      info.bindText(1, key);
      info.bindText(2, value);
      ok = ok && info.run();
    }
    ok = ok && run(db, "commit");
  }
  const bool closed = sqlite::close(db) == sqlite::OK;
  // Read back as an import would read it before it takes the place of what was there.
  Summary check;
  ok = ok && closed && read(part, check).empty() && files::renameOver(part, path);
  if (ok) return {};
  removeFileAndJournal(part);
  return tr(Text::BackupNotWritten, {path});
}

// --- reading ---

std::string read(const std::string& path, Summary& summary) {
  summary = {};
  Source source;
  return source.open(path, summary);
}

// --- import ---

namespace {

struct Item {
  int64_t id = 0;
  std::string name, param, route, exec, className, execNum, icon, webpage;
};

const std::string yes = "\xE7\x9C\x9F", no = "\xE5\x81\x87";  // 真, 假 in UTF-8

std::string targetOf(const Item& i) { return i.webpage + '\n' + i.route + '\n' + i.exec + '\n' + i.param; }

void readItems(sqlite::Db* db, std::vector<Item>& items) {
  Raw rows(db,
           "select id, cast(name as text), cast(param as text), cast(route as text), cast(exec as text), "
           "cast(className as text), cast(execNum as text), cast(icon as text), cast(webpage as text) "
           "from itemList order by id");
  while (rows.row())
    items.push_back({rows.integer(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4), rows.text(5),
                     rows.text(6), rows.text(7), rows.text(8)});
}

// Counts of what was left out, by reason, said once each.
class Notes {
public:
  void add(Text reason) { ++counts_[reason]; }
  int64_t total() const {
    int64_t n = 0;
    for (const auto& [reason, count] : counts_) n += count;
    return n;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& [reason, count] : counts_) out.push_back(tr(reason, {std::to_string(count)}));
    return out;
  }

private:
  std::map<Text, int64_t> counts_;
};

// The icon numbers the import may give: none a row of the store or a file of the folder has.
class Numbers {
public:
  explicit Numbers(int64_t above) : next_(above + 1) {}
  void take(int64_t n) { taken_.insert(n); }
  bool taken(int64_t n) const { return taken_.count(n) > 0; }
  bool free(int64_t n) const { return n > 0 && !taken_.count(n) && !files::exists(iconFile(n)); }
  int64_t fresh() {
    while (!free(next_)) ++next_;
    taken_.insert(next_);
    return next_++;
  }

private:
  std::set<int64_t> taken_;
  int64_t next_;
};

}  // namespace

std::string import(ItemStore& store, const std::string& path, Mode mode, Outcome& outcome) {
  outcome = {};
  Summary summary;
  Source source;
  if (std::string why = source.open(path, summary); !why.empty()) return why;
  sqlite::Db* const in = source.db();
  sqlite::Db* const out = store.connection().handle();
  Notes notes;

  // The store as it is: its categories, items and icon numbers.
  std::vector<Item> stored;
  readItems(out, stored);
  std::map<std::string, int64_t> storedMenus;
  {
    Raw menus(out, "select cast(className as text), id from menuList");
    while (menus.row()) storedMenus[menus.text(0)] = menus.integer(1);
  }
  int64_t highestIcon = 0;
  for (const Item& i : stored)
    if (isNumber(i.icon, 9)) highestIcon = std::max(highestIcon, int64_t(std::stoll(i.icon)));

  // The backup's categories: sound ones, each name once.
  struct Menu {
    std::string id, name;
    bool numeric = false;
  };
  std::vector<Menu> menus;
  std::set<std::string> menuNames;
  {
    Raw rows(in, "select typeof(id), cast(id as text), cast(className as text) from menuList order by rowid");
    while (rows.row()) {
      const std::string name = rows.text(2);
      if (name.empty() || !soundText(name) || name.size() > 255)
        notes.add(Text::SkippedBadCategoryName);
      else if (!menuNames.insert(name).second)
        notes.add(Text::SkippedSameCategoryName);
      else
        menus.push_back({rows.text(1), name, rows.text(0) == "integer"});
    }
    if (!rows.done()) return tr(Text::BackupUnreadable);
  }

  // The backup's items: sound ones in a category of the backup, each name once; in a merge,
  // none whose target and arguments are stored already.
  std::vector<Item> items;
  readItems(in, items);
  std::set<std::string> storedTargets, takenNames, seenNames;
  std::set<int64_t> seenIds;
  if (mode == Mode::Merge)
    for (const Item& i : stored) {
      storedTargets.insert(targetOf(i));
      takenNames.insert(i.name);
    }
  std::vector<Item> coming;
  std::map<std::string, std::string> renamed;  // backup name -> stored name
  for (Item& i : items) {
    const bool texts = soundText(i.name) && soundText(i.param) && soundText(i.route) && soundText(i.exec);
    if (i.name.empty() || !texts) {
      notes.add(Text::SkippedBadItemName);
    } else if (!menuNames.count(i.className)) {
      notes.add(Text::SkippedCategoryMissing);
    } else if (!isNumber(i.icon, 9) || (i.webpage != yes && i.webpage != no) || i.id <= 0 ||
               !seenIds.insert(i.id).second) {
      notes.add(Text::SkippedBadItemRecord);
    } else if (!seenNames.insert(i.name).second) {
      notes.add(Text::SkippedSameItemName);
    } else if (mode == Mode::Merge && storedTargets.count(targetOf(i))) {
      notes.add(Text::SkippedItemExists);
    } else {
      if (!isNumber(i.execNum, 9)) i.execNum = "0";
      std::string name = i.name;
      for (long n = 1; takenNames.count(name); ++n) name = i.name + "_" + std::to_string(n);
      takenNames.insert(name);
      renamed[i.name] = name;
      i.name = name;
      coming.push_back(i);
    }
  }

  // Icons: the sound blobs of the backup by number; bad ones said and left out.
  const std::string soundIcon =
      "typeof(number)='integer' and number between 1 and 999999999 and typeof(png)='blob' and "
      "length(png) between 9 and " +
      std::to_string(maxIconBytes) + " and substr(png,1,8)=x'89504E470D0A1A0A'";
  std::set<int64_t> soundIcons;
  {
    Raw rows(in, "select number from icon where " + soundIcon);
    while (rows.row()) soundIcons.insert(rows.integer(0));
    if (!rows.done()) return tr(Text::BackupUnreadable);
    const int64_t bad = single(in, "select count(*) from icon where not (" + soundIcon + ")", 0);
    for (int64_t k = 0; k < bad; ++k) notes.add(Text::SkippedBadIcon);
  }

  // Each backup icon number gets the store's own: kept where nothing has it, in a replace also
  // where the same picture is in place already, else a new one.
  Numbers numbers(highestIcon);
  for (const Item& i : stored)
    if (mode == Mode::Merge && isNumber(i.icon, 9)) numbers.take(std::stoll(i.icon));
  std::map<int64_t, int64_t> iconOf;  // backup number -> store number
  std::set<int64_t> toWrite;          // store numbers whose file the import writes
  std::vector<int64_t> written;
  auto cleanUp = [&] {
    for (int64_t n : written) files::deleteFile(iconFile(n));
  };
  {
    Raw blob(in, "select png from icon where number=?1 and " + soundIcon);
    for (const Item& i : coming) {
      const int64_t n = std::stoll(i.icon);
      if (iconOf.count(n)) continue;
      std::string bytes;
      if (soundIcons.count(n)) {
        blob.bindInteger(1, n);
        if (blob.row()) bytes = blob.blob(0);
        blob.reset();
      }
      int64_t mine = 0;
      if (numbers.free(n)) {
        mine = n;
        numbers.take(n);
      } else if (mode == Mode::Replace && !numbers.taken(n) && !bytes.empty() &&
                 readWhole(iconFile(n), maxIconBytes) == bytes) {
        iconOf[n] = n;  // the same picture is there: nothing to write
        numbers.take(n);
        continue;
      } else {
        mine = numbers.fresh();
      }
      iconOf[n] = mine;
      if (bytes.empty()) continue;
      if (!files::writeFile(iconFile(mine), bytes.data(), bytes.size())) {
        files::deleteFile(iconFile(mine));
        cleanUp();
        return tr(Text::BackupIconNotWritten, {iconFile(mine)});
      }
      written.push_back(mine);
    }
  }

  // The rows, in one transaction.
  int64_t newMenus = 0;
  auto rows = [&] {
    if (mode == Mode::Replace && !(run(out, "delete from menuList") && run(out, "delete from itemList") &&
                                   run(out, "delete from itemAlias") && run(out, "delete from learnedPick")))
      return false;
    Raw addMenu(out, "insert into menuList (id, className) values (?1, ?2)");
    int64_t nextId = 0;
    for (const auto& [name, id] : storedMenus) nextId = std::max(nextId, id);
    for (const Menu& m : menus) {
      if (mode == Mode::Merge && storedMenus.count(m.name)) continue;
      if (mode == Mode::Replace && m.numeric)
        addMenu.bindInteger(1, std::stoll(m.id));
      else if (mode == Mode::Replace)
        addMenu.bindText(1, m.id);
      else
        addMenu.bindInteger(1, ++nextId);
      addMenu.bindText(2, m.name);
      if (!addMenu.run()) return false;
      ++newMenus;
    }
    Raw addItem(out,
                "insert into itemList (id, name, param, route, exec, className, execNum, icon, webpage) "
                "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (const Item& i : coming) {
      if (mode == Mode::Replace)
        addItem.bindInteger(1, i.id);
      else
        addItem.bindNull(1);
      const std::string values[] = {
          i.name,   i.param, i.route, i.exec, i.className, i.execNum, std::to_string(iconOf[std::stoll(i.icon)]),
          i.webpage};
      for (int k = 0; k < 8; ++k) addItem.bindText(k + 2, values[k]);
      if (!addItem.run()) return false;
    }
    if (mode == Mode::Replace) {
      // The counter goes on from the backup's, or from its highest item.
      const int64_t seq = source.hasTable("sqlite_sequence")
                              ? single(in, "select coalesce(max(seq), 0) from sqlite_sequence where name='itemList'", 0)
                              : 0;
      if (!run(out, "delete from sqlite_sequence where name='itemList'") ||
          !run(out, "insert into sqlite_sequence (name, seq) values ('itemList', max(" + std::to_string(seq) +
                        ", coalesce((select max(id) from itemList), 0)))"))
        return false;
    }
    // Aliases and picks of the items that came in, under their names in the store.
    if (source.hasTable("itemAlias")) {
      Raw aliases(in, "select cast(name as text), cast(alias as text) from itemAlias order by rowid");
      Raw add(out, "insert into itemAlias (name, alias) values (?1, ?2)");
      while (aliases.row()) {
        const auto to = renamed.find(aliases.text(0));
        const std::string alias = aliases.text(1);
        if (to == renamed.end() || alias.empty() || !soundText(alias)) continue;
        add.bindText(1, to->second);
        add.bindText(2, alias);
        if (!add.run()) return false;
      }
    }
    if (source.hasTable("learnedPick")) {
      Raw picks(in, "select cast(query as text), cast(name as text), time from learnedPick order by rowid");
      Raw add(out, "insert into learnedPick (query, name, time) values (?1, ?2, ?3)");
      while (picks.row()) {
        const auto to = renamed.find(picks.text(1));
        const std::string query = picks.text(0);
        if (to == renamed.end() || query.empty() || !soundText(query)) continue;
        add.bindText(1, query);
        add.bindText(2, to->second);
        add.bindInteger(3, picks.integer(2));
        if (!add.run()) return false;
      }
      if (!run(out, "delete from learnedPick where rowid <= (select max(rowid) from learnedPick) - " +
                        std::to_string(ItemStore::maxPicks)))
        return false;
    }
    return true;
  };
  if (!store.atomically(rows)) {
    cleanUp();
    return tr(Text::BackupStoreNotWritten);
  }

  // What the store no longer names goes: the replaced items' icon files.
  if (mode == Mode::Replace) {
    std::set<int64_t> kept;
    for (const auto& [from, to] : iconOf) kept.insert(to);
    for (const Item& i : stored)
      if (isNumber(i.icon, 9) && !kept.count(std::stoll(i.icon))) files::deleteFile(iconFile(std::stoll(i.icon)));
  }
  outcome.categories = newMenus;
  outcome.items = int64_t(coming.size());
  outcome.skipped = notes.total();
  outcome.notes = notes.texts();
  outcome.settings = source.settings();
  traceInfo("导入备份 -> " + path + " -> " + std::to_string(outcome.items) + " 个项目");
  return {};
}

// --- automatic backups ---

namespace {

std::string dateText(std::time_t t, const char* format) {
  char text[32] = "";
  if (const std::tm* local = std::localtime(&t)) std::strftime(text, sizeof text, format, local);
  return text;
}

// The Monday of the week `now` falls in.
std::time_t mondayOf(std::time_t now) {
  std::tm local = {};
  if (const std::tm* l = std::localtime(&now)) local = *l;
  local.tm_mday -= (local.tm_wday + 6) % 7;
  local.tm_hour = 12;  // midday: a change of clocks moves no day
  return std::mktime(&local);
}

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The automatic backups of one kind ("daily-"), newest first: their names sort by time.
std::vector<std::string> kept(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& name : files::listFiles(dir))
    if (startsWith(name, prefix) && endsWith(name, extension)) names.push_back(name);
  std::sort(names.rbegin(), names.rend());
  return names;
}

void prune(const std::string& dir, const std::string& prefix, size_t keep) {
  const std::vector<std::string> names = kept(dir, prefix);
  for (size_t i = keep; i < names.size(); ++i) files::deleteFile(paths::join(dir, names[i]));
}

}  // namespace

std::string folder(const std::string& runDirectory) { return paths::join(runDirectory, "Bin/backups"); }

std::string keepDaily(ItemStore& store, const std::string& settings, std::time_t now) {
  const std::string dir = folder(store.directory());
  const std::string daily = paths::join(dir, "daily-" + dateText(now, "%Y%m%d") + extension);
  if (files::exists(daily)) return {};
  files::makeDirectory(paths::join(store.directory(), "Bin"));
  files::makeDirectory(dir);
  if (std::string why = exportTo(store, daily, settings); !why.empty()) {
    traceError("自动备份失败 : " + why);
    return why;
  }
  const std::string weekly = paths::join(dir, "weekly-" + dateText(mondayOf(now), "%Y%m%d") + extension);
  if (!files::exists(weekly)) {
    const std::string bytes = readWhole(daily, INT64_MAX);
    if (!files::createWhole(weekly, bytes.data(), bytes.size())) traceError("每周备份失败 : " + weekly);
  }
  prune(dir, "daily-", keptDaily);
  prune(dir, "weekly-", keptWeekly);
  traceInfo("自动备份 -> " + daily);
  return {};
}

std::string beforeChange(ItemStore& store, const std::string& settings, const std::string& change, std::string& why) {
  const std::string dir = folder(store.directory());
  files::makeDirectory(paths::join(store.directory(), "Bin"));
  files::makeDirectory(dir);
  const std::string stem = paths::join(dir, "before-" + dateText(std::time(nullptr), "%Y%m%d-%H%M%S") + "-" + change);
  std::string path = stem + extension;
  for (int n = 2; files::exists(path); ++n) path = stem + "-" + std::to_string(n) + extension;
  why = exportTo(store, path, settings);
  if (!why.empty()) return {};
  prune(dir, "before-", keptBefore);
  return path;
}

std::string newestSound(const std::string& runDirectory, Summary& summary) {
  const std::string dir = folder(runDirectory);
  // Newest by the time each holds; of one second, one made before a change, then a daily one.
  std::vector<std::tuple<int64_t, int, std::string>> found;
  int rank = 3;
  for (const char* prefix : {"before-", "daily-", "weekly-"}) {
    --rank;
    for (const std::string& name : kept(dir, prefix)) {
      Summary s;
      if (read(paths::join(dir, name), s).empty()) found.push_back({s.time, rank, name});
    }
  }
  if (found.empty()) return {};
  const auto newest = std::max_element(found.begin(), found.end());
  std::string path = paths::join(dir, std::get<2>(*newest));
  read(path, summary);
  return path;
}

}  // namespace backup
