// Number texts and text-to-integer, as both targets must write and read them.
#include <gtest/gtest.h>

#include "common/numbers.h"

TEST(NumberText, WritesThirteenDigitsAndThreeDigitExponents) {
  const struct { double value; const char* text; } cases[] = {
      {3, "3"},
      {0.5, "0.5"},
      {2.5, "2.5"},
      {-7, "-7"},
      {1234567890123, "1234567890123"},
      {12345678901234, "1.234567890123e+013"},
      {1e20, "1e+020"},
      {1e-5, "1e-005"},
      {1.5e300, "1.5e+300"},
      {0.1 + 0.2, "0.3"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// Leading spaces and a sign are read, reading stops at the first non-digit ("12abc" gives 12), no
// digits give 0, and full-width digits and minus count.
TEST(TextToInt, ReadsTheLeadingNumber) {
  const struct { const char* text; long long value; } cases[] = {
      {"284", 284}, {"12abc", 12}, {"-5", -5}, {"+7", 7}, {"  42", 42},
      {"abc", 0},   {"", 0},       {"-", 0},   {"３２", 32}, {"－３", -3},
  };
  for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << c.text;
}
