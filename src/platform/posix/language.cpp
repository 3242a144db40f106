// The system's language on linux: the first locale variable that is set and not empty, as
// gettext reads them. LANGUAGE may list several ("zh_CN:en"): its first one is the user's.
#include "platform/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace language {

bool systemIsChinese() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::strncmp(value, "zh", 2) == 0;
  }
  return false;
}

}  // namespace language
