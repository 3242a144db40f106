// Fuzzes the whole request path: one request text, as the page sends it, through the
// dispatcher with the store of a temporary program folder.
//
// Starting programs, showing files, HTTP transfers, the file chooser and icon extraction are
// inert here (defined below, in place of the platform's), so that no fuzzed request reaches
// anything outside this process or waits for a person.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bridge/dispatch.h"
#include "common/globals.h"
#include "platform/file_chooser.h"
#include "platform/http.h"
#include "platform/icons.h"
#include "platform/launch.h"
#include "store/item_store.h"

// Every function of the platform's launch file is defined here, so the linker never takes
// that file in (it would report each one twice).
namespace launch {
std::string expandVariables(const std::string& text) { return text; }
int startProcess(const std::string&, const std::string&, const std::string&) { return 0; }
bool shellOpen(const std::string&, const std::string&, const std::string&) { return false; }
void showInFileManager(const std::string&) {}
}  // namespace launch

namespace chooser {
std::vector<std::string> chooseFiles(const std::string&) { return {}; }
}  // namespace chooser

namespace icons {
std::string extractIconPng(const std::string&, int) { return {}; }
}  // namespace icons

namespace httpio {
Response transfer(const Request&) { return {}; }
void setRequestObserver(RequestObserver) {}
}  // namespace httpio

namespace {

// A fresh store now and then: millions of added items would slow every list down.
void freshStore() {
  itemStore.close();
  std::filesystem::remove(std::filesystem::path(runDirectory) / "Bin" / "Data.db");
  itemStore = ItemStore(runDirectory);
  itemStore.connect();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/vantrell-fuzz-XXXXXX";
  if (!mkdtemp(folder)) abort();
  setRunDirectory(folder);
  std::filesystem::create_directories(iconsDirectory);
  freshStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static unsigned runs = 0;
  if (++runs % 20000 == 0) freshStore();
  dispatchRequest(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
