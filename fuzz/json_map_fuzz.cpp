// Fuzzes JsonMap: any text parses or is refused, and a parsed map written out is JSON that
// reads back with the same values (a value written nested, as replies need, is left out of
// the comparison). Keys are written as they stand (the program writes only plain names), so
// a map whose keys alone already make bad JSON, or do not read back as themselves (a key
// holding an escape such as \u0037 reads back as "7"; a member is read by its dotted path,
// so "x-1" reads da.x - 1), is not checked further.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/json_map.h"
#include "common/json_syntax.h"

namespace {

// The values, escaped (bytes that are no text come back as replacement characters) and
// sorted (the engine lists number-like keys first).
std::vector<std::string> values(const JsonMap& map) {
  std::vector<std::string> out;
  for (int i = 1; i <= map.count(); ++i) out.push_back(escapeUnicode(map.indexGet(i)));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  escapeUnicode(text);
  JsonMap parsed;
  if (!parsed.parse(text)) return 0;
  const std::string written = parsed.stringify();
  JsonMap map = parsed;
  // A value written nested reads back as the object it wrote: the round trip is checked with
  // such values left blank.
  for (int i = 1; i <= map.count(); ++i)
    if (JsonMap::writtenNested(map.indexGet(i))) map.indexSet(i, "");
  const std::string json = map.stringify();
  JsonMap again;
  if (isJsonText(written) && isJsonText(json) && again.parse(json) && values(again) == values(map)) return 0;
  // The keys' own fault when they alone, with blank values, make bad JSON or do not read
  // back as the same blank values; any other failure is a finding.
  JsonMap blank = map;
  for (int i = 1; i <= blank.count(); ++i) blank.indexSet(i, "");
  const std::string keysOnly = blank.stringify();
  JsonMap keysAgain;
  if (isJsonText(keysOnly) && keysAgain.parse(keysOnly) && values(keysAgain) == values(blank)) abort();
  return 0;
}
