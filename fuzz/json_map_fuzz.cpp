// Fuzzes JsonMap: any text parses or is refused, and a parsed map written out and read back
// holds the same members.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge/json_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  escapeUnicode(text);
  JsonMap map;
  if (!map.parse(text)) return 0;
  JsonMap again;
  if (!again.parse(map.stringify()) || again.count() != map.count()) abort();
  for (int i = 0; i < map.count(); ++i)
    if (again.indexGet(i) != map.indexGet(i)) abort();
  return 0;
}
