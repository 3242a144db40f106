// The system's language (platform/language.h): on linux the locale variables as gettext reads
// them, the first one set and not empty deciding; on win32 the user's UI language, Chinese
// for the Windows leg's Wine (LANG=zh_CN.UTF-8).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/language.h"

#ifndef _WIN32
TEST(SystemLanguage, TheFirstLocaleVariableSetDecides) {
  const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // Each case gives the four variables in that order; nullptr: not set at all.
  const struct {
    const char* values[4];
    bool chinese;
  } cases[] = {
      {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, true},
      {{nullptr, nullptr, nullptr, "zh_TW.UTF-8"}, true},
      {{nullptr, nullptr, nullptr, "en_US.UTF-8"}, false},
      {{nullptr, nullptr, nullptr, "de_DE.UTF-8"}, false},
      {{"zh_CN:en_US", nullptr, nullptr, "en_US.UTF-8"}, true},  // LANGUAGE's first entry
      {{"en_US:zh_CN", nullptr, nullptr, "zh_CN.UTF-8"}, false},
      {{"", "", nullptr, "zh_CN.UTF-8"}, true},  // set but empty: the next one decides
      {{nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8"}, false},
      {{nullptr, nullptr, "zh_SG.UTF-8", "en_US.UTF-8"}, true},
      {{nullptr, nullptr, nullptr, "C"}, false},
      {{nullptr, nullptr, nullptr, "C.UTF-8"}, false},
      {{nullptr, "POSIX", nullptr, "zh_CN.UTF-8"}, false},
      {{nullptr, nullptr, nullptr, nullptr}, false},  // nothing set: English
  };
  std::string saved[4];
  bool wasSet[4];
  for (int i = 0; i < 4; ++i) {
    const char* v = std::getenv(names[i]);
    wasSet[i] = v != nullptr;
    saved[i] = v ? v : "";
  }
  for (const auto& c : cases) {
    std::string shown;
    for (int i = 0; i < 4; ++i) {
      if (c.values[i])
        setenv(names[i], c.values[i], 1);
      else
        unsetenv(names[i]);
      shown += std::string(names[i]) + "=" + (c.values[i] ? c.values[i] : "(unset)") + " ";
    }
    EXPECT_EQ(language::systemIsChinese(), c.chinese) << shown;
  }
  for (int i = 0; i < 4; ++i) {
    if (wasSet[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}
#else
TEST(SystemLanguage, TheTestsWineSpeaksChinese) { EXPECT_TRUE(language::systemIsChinese()); }
#endif
