// The program's words (common/texts.h): every row in both languages with the same
// placeholders, the arguments put in their places, the user's choice over the system's
// language, and a reason of the store worded in the language in force.
#include <gtest/gtest.h>

#include <set>

#include "common/texts.h"
#include "platform/language.h"
#include "store/backup.h"
#include "test_support.h"

namespace {

using texts::Language;
using texts::Text;

// The placeholders of a text, each "%N" once for each time it is there.
std::multiset<char> placeholders(const std::string& text) {
  std::multiset<char> out;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') out.insert(text[i + 1]);
  return out;
}

bool ascii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The choice is the process's: each test leaves it to the system again.
struct Chosen {
  explicit Chosen(const char* choice) { texts::choose(choice); }
  ~Chosen() { texts::choose(""); }
};

}  // namespace

// A row with an empty text, Chinese in the English column (or English in the Chinese one), or
// a placeholder in one language only fails here.
TEST(Texts, EveryRowHasBothLanguagesWithTheSamePlaceholders) {
  for (size_t i = 0; i < texts::rowCount; ++i) {
    const texts::Row& row = texts::rows()[i];
    const std::string zh = row.zh ? row.zh : "", en = row.en ? row.en : "";
    EXPECT_EQ(size_t(row.key), i) << "row " << i << " is out of place";
    EXPECT_FALSE(zh.empty()) << "row " << i;
    EXPECT_FALSE(en.empty()) << "row " << i;
    EXPECT_FALSE(ascii(zh)) << "row " << i << ": no Chinese in " << zh;
    EXPECT_TRUE(ascii(en)) << "row " << i << ": " << en;
    EXPECT_EQ(placeholders(zh), placeholders(en)) << "row " << i << ": " << en;
  }
}

TEST(Texts, ArgumentsTakeThePlaceholdersPlaces) {
  const struct {
    Language language;
    Text key;
    int count;  // of the arguments given, a and b
    const char *a, *b;
    std::string expected;
  } cases[] = {
      {Language::English, Text::HotkeyUnreadable, 2, "Hyper+X", "Ctrl+Alt+Space",
       "The hotkey \"Hyper+X\" in the settings cannot be read; Ctrl+Alt+Space is used instead"},
      {Language::Chinese, Text::StoreRecovered, 2, "2", "15", "；从中恢复了 2 个分类、15 个项目。"},
      {Language::English, Text::StoreRecovered, 2, "2", "15", "; 2 categories and 15 items were recovered from it."},
      // an argument is put in as it is, never read for placeholders again
      {Language::English, Text::RunNotFound, 1, "/tmp/100%1 %2", "", "Cannot start: not found: /tmp/100%1 %2"},
      {Language::Chinese, Text::ImportNotFound, 1, "C:\\\x95\\%1", "", "无法导入：找不到 C:\\\x95\\%1"},
      // a missing argument leaves its place empty
      {Language::English, Text::BackupNotWritten, 0, "", "", "The backup could not be written: "},
      {Language::Chinese, Text::SettingsNotSaved, 1, "unused", "", "无法保存设置"},
  };
  for (const auto& c : cases) {
    const std::string got = c.count == 0   ? texts::tr(c.language, c.key)
                            : c.count == 1 ? texts::tr(c.language, c.key, {c.a})
                                           : texts::tr(c.language, c.key, {c.a, c.b});
    EXPECT_EQ(got, c.expected) << c.expected;
  }
}

TEST(Texts, TheUsersChoiceOverridesTheSystemsLanguage) {
  const Language system = language::systemIsChinese() ? Language::Chinese : Language::English;
  const struct {
    const char* choice;
    Language language;
  } cases[] = {
      {"zh", Language::Chinese}, {"en", Language::English}, {"", system}, {"fr", system}, {"EN", system},
  };
  for (const auto& c : cases) {
    Chosen chosen(c.choice);
    EXPECT_EQ(texts::language(), c.language) << c.choice;
    EXPECT_STREQ(texts::languageCode(), c.language == Language::Chinese ? "zh" : "en") << c.choice;
    EXPECT_EQ(texts::tr(Text::SettingsNotSaved), texts::tr(c.language, Text::SettingsNotSaved)) << c.choice;
  }
}

// The store words its reasons in the language in force, for the page to show as they are.
TEST(Texts, AStoreReasonIsWordedInTheLanguageInForce) {
  const std::string missing = freshTestDir() + "/none.vantrell-backup";
  backup::Summary summary;
  {
    Chosen chosen("en");
    EXPECT_EQ(backup::read(missing, summary), "The backup file was not found: " + missing);
    EXPECT_EQ(backup::read("", summary), "No backup file was chosen");
  }
  Chosen chosen("zh");
  EXPECT_EQ(backup::read(missing, summary), "找不到备份文件：" + missing);
}
