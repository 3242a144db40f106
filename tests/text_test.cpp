// Code page conversions.
#include <gtest/gtest.h>

#include <random>

#include "platform/text.h"

using text::CodePage;

TEST(Text, ProgramLiteralsRoundTripThroughUtf16) {
  std::string literal = "成功";  // 936 bytes on win32, UTF-8 on linux
  EXPECT_EQ(text::toUtf16(literal, CodePage::Program), u"成功");
  EXPECT_EQ(text::fromUtf16(u"成功", CodePage::Utf8), "\xE6\x88\x90\xE5\x8A\x9F");
  EXPECT_EQ(text::convert("\xE6\x88\x90\xE5\x8A\x9F", CodePage::Utf8, CodePage::Program), literal);
}

TEST(Text, SystemCodePageIsTheProgramCodePageHere) {
  // Tests run with the Chinese locale on win32 (ANSI code page 936).
  EXPECT_EQ(text::toUtf16("本地游戏", CodePage::System), u"本地游戏");
}

TEST(Text, OutsideTheBmpBecomesASurrogatePair) {
  EXPECT_EQ(text::toUtf16("\xF0\x9F\x98\x80", CodePage::Utf8), u"\U0001F600");
  EXPECT_EQ(text::fromUtf16(u"\U0001F600", CodePage::Utf8), "\xF0\x9F\x98\x80");
}

TEST(Text, InvalidUtf8NeverFails) {
  std::u16string u = text::toUtf16("a\xFF" "b\xC3", CodePage::Utf8);
  ASSERT_EQ(u.size(), 4u);
  EXPECT_EQ(u[0], u'a');
  EXPECT_EQ(u[2], u'b');
  // An overlong form of '/' is no '/': only replacement characters come of it.
  const std::u16string overlong = text::toUtf16("\xE0\x80\xAF", CodePage::Utf8);
  EXPECT_FALSE(overlong.empty());
  EXPECT_EQ(overlong.find_first_not_of(u'\xFFFD'), std::u16string::npos);
}

// convert may take a shorter way, never to another result than the trip through UTF-16: for
// texts at every edge of the UTF-8 decoder and for seeded random bytes, between every pair.
TEST(Text, ConvertIsTheTripThroughUtf16) {
  std::vector<std::string> texts = {"", "ascii", "\xC2\x80\xDF\xBF", "\xC1\xBF", "\xE0\x9F\xBF", "\xE0\xA0\x80",
                                    "\xED\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xED\xA0\xBD\xED\xB8\x80",
                                    "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80",
                                    "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE4\xB8",
                                    "\xE4\xB8\x41", "\x80", "\xFF", "中文 \xF0\x9F\x98\x80"};
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::string s;
    for (size_t k = rng() % 12; k > 0; --k) s += char(rng() % 3 ? 0x80 + rng() % 0x80 : rng() % 0x80);
    texts.push_back(s);
  }
  const CodePage pages[] = {CodePage::System, CodePage::Program, CodePage::Utf8};
  for (const std::string& t : texts)
    for (CodePage from : pages)
      for (CodePage to : pages)
        if (from != to) {
          EXPECT_EQ(text::convert(t, from, to), text::fromUtf16(text::toUtf16(t, from), to)) << t;
        }
}
