// The store under storage faults, as SQLite's own tests put them: a VFS wrapping the system's
// one fails the Nth read, write or sync (and every one after it, as a failing disk would),
// reports a full disk, or tears a write (half of it reaches the file). Each change the page
// makes runs under each fault for N = 1, 2, ... until it runs without meeting one. Every time,
// the answer is "ok" only when the change is in the store, and after a restart the store
// passes integrity_check and holds the old or the new state, never a mix of them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "common/json_map.h"
#include "platform/dynlib.h"
#include "sqlite/sqlite_stmt.h"
#include "store/backup.h"
#include "store/item_store.h"
#include "test_support.h"

namespace {

// Write, DiskFull and TornWrite all count write calls and differ only in what the failing write
// does.
enum class Fault { Read, Write, Sync, DiskFull, TornWrite };

// The fault armed: none until arm(), then from the Nth operation of its kind on.
struct Armed {
  // on stays false until a loop arms it, so the setup writes and the state reads run with no
  // fault.
  bool on = false;
  Fault fault = Fault::Write;
  // countdown is N and is decremented once per operation of the armed kind.
  int countdown = 0;
  // fired sticks once set, so the loop can tell whether N was ever reached.
  bool fired = false;
} armed;

// Returns false for any kind but the armed one. With N=3: the first call leaves countdown at 2,
// the second at 1, the third hits 0 and fires, and every call after that returns true without
// decrementing.
bool strikes(Fault kind) {
  if (!armed.on || armed.fault != kind) return false;
  if (armed.fired || --armed.countdown == 0) armed.fired = true;
  return armed.fired;
}
// strikes matches only the armed kind, so only one of the three calls decrements. Each write is
// counted once.
bool strikesWrite() { return strikes(Fault::Write) || strikes(Fault::DiskFull) || strikes(Fault::TornWrite); }

// An open file of the fault VFS: our methods first, the system VFS's file right after.
struct FaultFile {
  // base must stay the first member: SQLite hands over a sqlite3_file* that is cast back to
  // FaultFile.
  sqlite3_file base;
  // The system VFS's file lives right after base, in the extra bytes that szOsFile reserves.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real(); }
sqlite3_vfs* systemVfs = nullptr;

// Each method that injects no fault passes the call straight to the system file.
int faultClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  if (strikes(Fault::Read)) return SQLITE_IOERR_READ;
  return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (strikesWrite()) {
    // A full disk writes nothing.
    if (armed.fault == Fault::DiskFull) return SQLITE_FULL;
    // A torn write puts the first half on disk before reporting the error. For example, 4096 bytes
    // at offset 0 write bytes 0 to 2047.
    if (armed.fault == Fault::TornWrite) realOf(f)->pMethods->xWrite(realOf(f), data, amount / 2, offset);
    return SQLITE_IOERR_WRITE;
  }
  return realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int faultSync(sqlite3_file* f, int flags) {
  if (strikes(Fault::Sync)) return SQLITE_IOERR_FSYNC;
  return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int faultLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int faultUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int faultCheckReservedLock(sqlite3_file* f, int* out) {
  return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int faultFileControl(sqlite3_file* f, int op, void* arg) {
  return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int faultSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int faultDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

// Version 1 methods: the store keeps a rollback journal, with neither WAL nor memory mapping.
const sqlite3_io_methods faultMethods = {
    1,
    faultClose,
    faultRead,
    faultWrite,
    faultTruncate,
    faultSync,
    faultFileSize,
    faultLock,
    faultUnlock,
    faultCheckReservedLock,
    faultFileControl,
    faultSectorSize,
    faultDeviceCharacteristics,
};

// pMethods is cleared first and set only once the system file has methods. SQLite calls xClose
// only on a file whose pMethods is not null, so a failed open is never closed through the wrapper.
int faultOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* ours = reinterpret_cast<FaultFile*>(file);
  ours->base.pMethods = nullptr;
  const int rc = systemVfs->xOpen(systemVfs, name, ours->real(), flags, outFlags);
  if (ours->real()->pMethods) ours->base.pMethods = &faultMethods;
  return rc;
}
// The VFS-level calls pass through unchanged. Faults hit only file reads, writes and syncs.
int faultDelete(sqlite3_vfs*, const char* name, int syncDir) { return systemVfs->xDelete(systemVfs, name, syncDir); }
int faultAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return systemVfs->xAccess(systemVfs, name, flags, out);
}
int faultFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return systemVfs->xFullPathname(systemVfs, name, size, out);
}
void* faultDlOpen(sqlite3_vfs*, const char* name) { return systemVfs->xDlOpen(systemVfs, name); }
void faultDlError(sqlite3_vfs*, int size, char* out) { systemVfs->xDlError(systemVfs, size, out); }
void (*faultDlSym(sqlite3_vfs*, void* lib, const char* name))(void) { return systemVfs->xDlSym(systemVfs, lib, name); }
void faultDlClose(sqlite3_vfs*, void* lib) { systemVfs->xDlClose(systemVfs, lib); }
int faultRandomness(sqlite3_vfs*, int size, char* out) { return systemVfs->xRandomness(systemVfs, size, out); }
int faultSleep(sqlite3_vfs*, int microseconds) { return systemVfs->xSleep(systemVfs, microseconds); }
int faultCurrentTime(sqlite3_vfs*, double* now) { return systemVfs->xCurrentTime(systemVfs, now); }
int faultGetLastError(sqlite3_vfs*, int size, char* out) { return systemVfs->xGetLastError(systemVfs, size, out); }

sqlite3_vfs faultVfs = {};

// Makes the fault VFS the default of the SQLite library the store loads, once per process.
void installFaultVfs() {
  // systemVfs doubles as the installed-once flag.
  if (systemVfs) return;
  // The functions are looked up in the library the store loads, so the VFS is registered where the
  // store's connections will find it.
  dynlib::Handle library = dynlib::open(dynlib::sqliteLibrary);
  auto find = reinterpret_cast<sqlite3_vfs* (*)(const char*)>(dynlib::symbol(library, "sqlite3_vfs_find"));
  auto enrol = reinterpret_cast<int (*)(sqlite3_vfs*, int)>(dynlib::symbol(library, "sqlite3_vfs_register"));
  ASSERT_TRUE(find && enrol);
  // A null name asks for the current default VFS.
  systemVfs = find(nullptr);
  ASSERT_NE(systemVfs, nullptr);
  faultVfs.iVersion = 1;
  // szOsFile is the wrapper plus the system file, the layout real() relies on.
  faultVfs.szOsFile = int(sizeof(FaultFile)) + systemVfs->szOsFile;
  faultVfs.mxPathname = systemVfs->mxPathname;
  faultVfs.zName = "vantrell-faults";
  faultVfs.xOpen = faultOpen;
  faultVfs.xDelete = faultDelete;
  faultVfs.xAccess = faultAccess;
  faultVfs.xFullPathname = faultFullPathname;
  faultVfs.xDlOpen = faultDlOpen;
  faultVfs.xDlError = faultDlError;
  faultVfs.xDlSym = faultDlSym;
  faultVfs.xDlClose = faultDlClose;
  faultVfs.xRandomness = faultRandomness;
  faultVfs.xSleep = faultSleep;
  faultVfs.xCurrentTime = faultCurrentTime;
  faultVfs.xGetLastError = faultGetLastError;
  // The second argument 1 makes it the default, so every connection opened afterwards goes through
  // it, including the state and integrity readers, which run with the fault off.
  ASSERT_EQ(enrol(&faultVfs, 1), SQLITE_OK);
}

// Sends a DB request through the same dispatcher the page uses, with params stringified and
// escaped into the param string, and returns the reply's data field, such as "ok" or "error".
std::string db(const std::string& fn, const JsonMap& params) {
  const std::string reply = dispatchRequest("{\"className\":\"DB\",\"fnName\":\"" + fn + "\",\"param\":\"" +
                                            escapeUnicode(params.stringify()) + "\"}");
  JsonMap parsed;
  parsed.parse(reply);
  return parsed.get("data");
}

JsonMap params(std::initializer_list<std::pair<const char*, std::string>> pairs) {
  JsonMap p;
  for (const auto& [key, value] : pairs) p.put(key, value);
  return p;
}

// Everything the store holds, as text: categories, then items.
std::string state() {
  // Create mode 0 means a missing store reads as "unreadable" rather than becoming a new empty
  // file. Each row is all its columns, each followed by "|".
  SqliteDb reader;
  if (!reader.open(itemStore.filePath(), "", 0)) return "unreadable";
  std::string all;
  for (const char* sql : {"select * from menuList order by rowid", "select * from itemList order by rowid"}) {
    SqliteStmt stmt = reader.query(sql);
    while (stmt.next()) {
      for (int i = 0; i < stmt.columnCount(); ++i) all += stmt.columnText(i) + "|";
      all += "\n";
    }
    stmt.finalize();
  }
  reader.close();
  return all;
}

// Returns the first row of integrity_check, which is "ok" for a sound file.
std::string integrity() {
  SqliteDb reader;
  if (!reader.open(itemStore.filePath(), "", 0)) return "unreadable";
  SqliteStmt stmt = reader.query("pragma integrity_check");
  std::string verdict = stmt.next() ? stmt.columnText(0) : "no answer";
  stmt.finalize();
  reader.close();
  return verdict;
}

struct Change {
  const char* fn;
  JsonMap params;
};

class StoreFaults : public ::testing::Test {
protected:
  // Runs before any test in the suite, so every store below opens through the fault VFS.
  static void SetUpTestSuite() { installFaultVfs(); }

  // A fresh store of the template's four categories and two items, connected.
  static void freshStore() {
    // The global store is closed before runDirectory changes, so the new ItemStore starts with no
    // connection.
    itemStore.close();
    setRunDirectory(freshTestDir("faults"));
    std::filesystem::create_directories(iconsDirectory);
    itemStore = ItemStore(runDirectory);
    ASSERT_TRUE(itemStore.connect());
    // The two items are added through the dispatcher, so each run starts from the same rows.
    for (const char* name : {"记事本", "淺色 編輯"})
      ASSERT_EQ(db("addItem", params({{"name", name},
                                      {"webpage", "0"},
                                      {"param", "-a"},
                                      {"exec", "run.exe"},
                                      {"route", "C:\\Apps\\"},
                                      {"className", "本地游戏"},
                                      {"icon", "1"}})),
                "ok");
  }
  void TearDown() override { itemStore.close(); }
};

}  // namespace

TEST_F(StoreFaults, EveryChangeIsWholeOrNotAtAllAndNeverAFalseSuccess) {
  const Change changes[] = {
      {"addItem", params({{"name", "新项目"},
                          {"webpage", "0"},
                          {"param", ""},
                          {"exec", "b.exe"},
                          {"route", "D:\\"},
                          {"className", "通用工具"},
                          {"icon", "2"}})},
      {"modifyItem",
       params({{"oldName", "记事本"}, {"name", "笔记"}, {"route", "E:\\"}, {"exec", "n.exe"}, {"param", "-b"}})},
      {"modifyItemMenu", params({{"name", "记事本"}, {"className", "学习软件"}})},
      {"removeItem", params({{"name", "记事本"}, {"icon", "1"}})},
      {"addExecNum", params({{"name", "淺色 編輯"}})},
      {"addMenu", params({{"ID", "5"}, {"className", "新分类"}})},
      {"renameMenu", params({{"className", "本地游戏"}, {"newName", "游戏"}})},
      {"modifyMenuID", params({{"className", "学习软件"}, {"ID", "9"}})},
      {"removeMenu", params({{"className", "本地游戏"}, {"delIconStr", "1"}})},
  };
  const Fault faults[] = {Fault::Read, Fault::Write, Fault::Sync, Fault::DiskFull, Fault::TornWrite};
  for (const Change& change : changes) {
    freshStore();
    // One run with no fault records the before and after states that every faulted run is judged
    // against.
    const std::string before = state();
    ASSERT_EQ(db(change.fn, change.params), "ok") << change.fn;
    const std::string after = state();
    // A change that alters nothing could not show a mix.
    ASSERT_NE(before, after) << change.fn;
    for (Fault fault : faults) {
      // N counts up until an operation of that kind is no longer reached. The bound of 500 stops a
      // change that never finishes.
      for (int n = 1;; ++n) {
        ASSERT_LT(n, 500) << change.fn << ": the change never ran without a fault";
        freshStore();
        armed = {true, fault, n, false};
        const std::string answer = db(change.fn, change.params);
        // fired is read before disarming, because the restart below does I/O of its own.
        const bool fired = armed.fired;
        armed.on = false;
        // A restart: what a failed change left behind (a hot journal) is put right here.
        itemStore.close();
        // Reconnecting is what rolls back a hot journal left by the failed change.
        ASSERT_TRUE(itemStore.connect());
        const std::string now = state();
        const std::string where =
            std::string(change.fn) + ", fault " + std::to_string(int(fault)) + " at " + std::to_string(n);
        // An empty notice means connect found no damaged file to set aside.
        EXPECT_EQ(itemStore.takeNotice(), "") << where;
        EXPECT_EQ(integrity(), "ok") << where;
        EXPECT_TRUE(now == before || now == after) << where << "\n" << now;
        // An "ok" answer must mean the change is stored. A failure may still have left it stored,
        // because the commit can reach the disk before a later sync fails.
        if (answer == "ok") EXPECT_EQ(now, after) << where;
        EXPECT_TRUE(answer == "ok" || answer == "error") << where << ": " << answer;
        // If the fault never fired, N is past the last operation of that kind, so the change ran
        // cleanly and the loop ends.
        if (!fired) {
          EXPECT_EQ(answer, "ok") << where;
          break;
        }
      }
    }
  }
}

// Export and import under the same faults: an export answers "ok" only with the whole backup in
// place (and leaves nothing where it fails); an import answers its counts only with the store
// holding the backup's rows, and otherwise leaves the store as it was.
TEST_F(StoreFaults, BackupExportAndImportAreWholeOrNothingAndNeverAFalseSuccess) {
  const Fault faults[] = {Fault::Read, Fault::Write, Fault::Sync, Fault::DiskFull, Fault::TornWrite};
  // An import answers with an object of counts, which is reduced here to "counts". Every other
  // answer is its data string.
  auto backupCall = [](const char* fn, const JsonMap& p) {
    const std::string reply = dispatchRequest("{\"className\":\"Backup\",\"fnName\":\"" + std::string(fn) +
                                              "\",\"param\":\"" + escapeUnicode(p.stringify()) + "\"}");
    return reply.compare(0, 9, "{\"data\":{") == 0 ? std::string("counts") : [&] {
      JsonMap parsed;
      parsed.parse(reply);
      return parsed.get("data");
    }();
  };
  freshStore();
  const std::string exported = state();
  // The backup lies beside the run directories rather than in one, so the import stores made in
  // other directories can read it.
  const std::string path = std::filesystem::path(runDirectory).parent_path().string() + "/faults.vantrell-backup";
  std::filesystem::remove(path);
  ASSERT_EQ(backupCall("export", params({{"path", path}})), "ok");
  // The store to import into: the template's categories and one item of its own.
  auto otherStore = [] {
    itemStore.close();
    setRunDirectory(freshTestDir("faults-import"));
    std::filesystem::create_directories(iconsDirectory);
    itemStore = ItemStore(runDirectory);
    ASSERT_TRUE(itemStore.connect());
    ASSERT_TRUE(itemStore.insertItem("另一个", "假", "", "o.exe", "C:\\O\\", "本地游戏", "1"));
  };
  otherStore();
  const std::string before = state();
  ASSERT_EQ(backupCall("import", params({{"path", path}, {"mode", "replace"}})), "counts");
  const std::string after = state();
  // A replace import leaves exactly the exported rows.
  ASSERT_EQ(after, exported);

  for (Fault fault : faults) {
    for (int n = 1;; ++n) {
      // The bound is higher than for the changes because an export and an import do more I/O.
      ASSERT_LT(n, 5000) << "the export never ran without a fault";
      freshStore();
      // The target is in the fresh run directory, so no earlier run's file can pass the checks.
      const std::string target = runDirectory + "/out.vantrell-backup";
      armed = {true, fault, n, false};
      const std::string answer = backupCall("export", params({{"path", target}}));
      const bool fired = armed.fired;
      armed.on = false;
      const std::string where = "export, fault " + std::to_string(int(fault)) + " at " + std::to_string(n);
      backup::Summary summary;
      if (answer == "ok") {
        // An empty string from read means the backup was read whole, and it must hold both items.
        EXPECT_EQ(backup::read(target, summary), "") << where;
        EXPECT_EQ(summary.items, 2) << where;
      } else {
        EXPECT_FALSE(std::filesystem::exists(target)) << where << ": " << answer;
      }
      // The .part name must be gone whether the export succeeded or failed.
      EXPECT_FALSE(std::filesystem::exists(target + ".part")) << where;
      if (!fired) {
        EXPECT_EQ(answer, "ok") << where;
        break;
      }
    }
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 5000) << "the import never ran without a fault";
      otherStore();
      armed = {true, fault, n, false};
      const std::string answer = backupCall("import", params({{"path", path}, {"mode", "replace"}}));
      const bool fired = armed.fired;
      armed.on = false;
      itemStore.close();
      ASSERT_TRUE(itemStore.connect());
      const std::string now = state();
      const std::string where = "import, fault " + std::to_string(int(fault)) + " at " + std::to_string(n);
      EXPECT_EQ(itemStore.takeNotice(), "") << where;
      EXPECT_EQ(integrity(), "ok") << where;
      // The store holds the backup's rows only with a counts answer, and otherwise holds its own
      // rows.
      EXPECT_EQ(now, answer == "counts" ? after : before) << where << ": " << answer;
      if (!fired) {
        EXPECT_EQ(answer, "counts") << where;
        break;
      }
    }
  }
}
