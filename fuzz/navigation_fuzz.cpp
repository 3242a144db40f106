// Fuzzes the navigation filter: any address, decoded either way, and the verdict on it.
// Dropped files reach the import with no browser yet, which ends it at once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/globals.h"
#include "dropimport/navigation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setRunDirectory("/tmp/vantrell-fuzz-navigation");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  decodeUrl(text, true);
  decodeUrl(text, false);
  const int verdict = filterNavigation(text);
  if (verdict != 0 && verdict != 1) abort();
  return 0;
}
