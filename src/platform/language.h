// The system's language for the program's words: Chinese or English. win32 asks for the user's
// UI language; linux reads the locale variables as gettext does (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG: the first one set and not empty decides).
#pragma once

namespace language {

// True when the system's language is Chinese ("zh*"); every other language, "C" and "POSIX"
// included, gets English.
bool systemIsChinese();

}  // namespace language
