// The system's language on win32: the user's UI language, Chinese when its primary language
// is (Simplified or Traditional, any region).
#include "platform/language.h"

#include <windows.h>

namespace language {

bool systemIsChinese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE; }

}  // namespace language
