// Fuzzes backup files: each input is the bytes of a .vantrell-backup file (the seeds are sound
// backups the harness's program wrote, which libFuzzer mutates), read as Backup read reads it and
// then imported into the store of a temporary program folder, by merge or, when the input's
// last byte is odd, by replace. A SQLite file keeps no checksum of its pages, so mutated rows
// reach the row checks as well as mutated structure reaches SQLite's own.
//
// After every input the store is put back as the template made it and the icons folder
// emptied, so each input meets the same program folder and a finding replays alone. The import
// is called below the command, without the automatic backup a page's import makes first: that
// is an export, fuzzed enough by every import's own reading of its file.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/globals.h"
#include "sqlite/sqlite_db.h"
#include "sqlite/sqlite_stmt.h"
#include "store/backup.h"
#include "store/item_store.h"

namespace {

std::filesystem::path folder;
std::string input;  // where each input is written as a file
SqliteDb keeper;    // puts the store back, as in the request fuzzer

int dataVersion() {
  SqliteStmt version = keeper.query("pragma data_version");
  const int value = version.next() ? version.columnInt(0) : -1;
  version.finalize();
  return value;
}

int seen = -1;

void putStoreBack() {
  for (const auto& entry : std::filesystem::directory_iterator(iconsDirectory)) std::filesystem::remove(entry.path());
  if (dataVersion() == seen) return;
  const bool ok = keeper.execute(
      "begin immediate;"
      "delete from main.menuList; insert into main.menuList select * from pristine.menuList;"
      "delete from main.itemList; insert into main.itemList select * from pristine.itemList;"
      "delete from main.itemAlias; delete from main.learnedPick;"
      "delete from main.sqlite_sequence; insert into main.sqlite_sequence select * from pristine.sqlite_sequence;"
      "commit");
  if (!ok) abort();  // the store is left damaged or locked: no later input would mean anything
  seen = dataVersion();
}

void removeFolder() { std::filesystem::remove_all(folder); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern =
      (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/vantrell-fuzz-XXXXXX");
  if (!mkdtemp(pattern.data())) abort();
  folder = pattern;
  atexit(removeFolder);
  setRunDirectory(folder.string());
  std::filesystem::create_directories(iconsDirectory);
  itemStore = ItemStore(runDirectory);
  if (!itemStore.connect()) abort();
  const std::string pristine = (folder / "pristine.db").string();
  std::filesystem::copy_file(itemStore.filePath(), pristine);
  if (!keeper.open(itemStore.filePath(), "", 0) || !keeper.execute("attach '" + pristine + "' as pristine")) abort();
  seen = dataVersion();
  input = (folder / "input.vantrell-backup").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  std::filesystem::remove(input + "-journal");
  backup::Summary summary;
  backup::read(input, summary);
  backup::Outcome outcome;
  const bool replace = size > 0 && (data[size - 1] & 1);
  backup::import(itemStore, input, replace ? backup::Mode::Replace : backup::Mode::Merge, outcome);
  putStoreBack();
  return 0;
}
