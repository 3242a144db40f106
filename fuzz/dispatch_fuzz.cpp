// Fuzzes the whole request path: one request text, as the page sends it, through the
// dispatcher with the store of a temporary program folder (in memory-backed /dev/shm when
// there is one: the store's syncs are most of a write's cost on disk). The store is made once
// and put back as the template made it after every input that changed it, so each input
// meets the same store and a finding replays alone.
//
// Starting programs, showing files, HTTP transfers, the file choosers and icon extraction are
// inert here (defined below, in place of the platform's), so that no fuzzed request reaches
// anything outside this process or waits for a person. Backup requests are not dispatched: their
// paths name any file on the machine (an export writes there); the backup target fuzzes the
// backup files themselves, in a folder of its own.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "common/json_map.h"
#include "platform/file_chooser.h"
#include "platform/http.h"
#include "platform/icons.h"
#include "platform/launch.h"
#include "sqlite/sqlite_db.h"
#include "sqlite/sqlite_stmt.h"
#include "store/item_store.h"

// Every function of the platform's launch file is defined here, so the linker never takes
// that file in (it would report each one twice).
namespace launch {
std::string expandVariables(const std::string& text) { return text; }
int startProcess(const std::string&, const std::string&, const std::string&) { return 0; }
bool shellOpen(const std::string&, const std::string&, const std::string&) { return false; }
void showInFileManager(const std::string&) {}
bool isProgram(const std::string&) { return false; }
ShellOutcome shellExecute(const std::string&, const std::string&, const std::string&, const std::string&) {
  return ShellOutcome::Failed;
}
bool canElevate() { return false; }
std::string quoteArgument(const std::string& word) { return word; }
}  // namespace launch

namespace chooser {
std::vector<std::string> chooseFiles(const std::string&, const Words&) { return {}; }
std::string chooseFile(const std::string&, const std::string&, const std::string&, const Words&) { return {}; }
std::string chooseSaveFile(const std::string&, const std::string&, const std::string&, const std::string&,
                           const Words&) {
  return {};
}
}  // namespace chooser

namespace icons {
std::string extractIconPngAt(const std::string&, int) { return {}; }
}  // namespace icons

namespace httpio {
Response transfer(const Request&) { return {}; }
void setRequestObserver(RequestObserver) {}
}  // namespace httpio

namespace {

std::filesystem::path folder;

// A connection of the harness's own: it sees the dispatcher's commits (data_version moves)
// and copies the template's rows back over them.
SqliteDb keeper;

int dataVersion() {
  SqliteStmt version = keeper.query("pragma data_version");
  const int value = version.next() ? version.columnInt(0) : -1;
  version.finalize();
  return value;
}

int seen = -1;  // the data version after the last put-back

void putStoreBack() {
  if (dataVersion() == seen) return;
  const bool ok = keeper.execute(
      "begin immediate;"
      "delete from main.menuList; insert into main.menuList select * from pristine.menuList;"
      "delete from main.itemList; insert into main.itemList select * from pristine.itemList;"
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
  return 0;
}

namespace {

// Whether the dispatcher would take the request for the Backup class, read as it reads it. Only
// a text with a "B", or one written as an escape, can name it: the others are not read twice.
bool namesBackup(const std::string& text) {
  if (text.find('B') == std::string::npos && text.find("0042") == std::string::npos) return false;
  JsonMap request;
  request.parse(text);
  return request.get("className") == "Backup";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string request(reinterpret_cast<const char*>(data), size);
  if (namesBackup(request)) return 0;
  dispatchRequest(request);
  putStoreBack();
  return 0;
}
