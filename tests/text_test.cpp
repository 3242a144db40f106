// Code page conversions.
#include <gtest/gtest.h>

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
