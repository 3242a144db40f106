// Number <-> text helpers shared by the whole core.
#include "common/numbers.h"

#include <cstdio>
#include <cstring>

#include "platform/text.h"

std::string numberText(double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.13g", value);
  std::string s = buf;
  size_t e = s.find('e');
  if (e == std::string::npos || e + 2 > s.size()) return s;
  // printf writes at least two exponent digits; the program's form has at least three.
  size_t digits = s.size() - (e + 2);
  if (digits < 3) s.insert(e + 2, 3 - digits, '0');
  return s;
}

long long textToInt(std::string_view text) {
  std::u16string u = text::toUtf16(text, text::CodePage::Program);
  for (char16_t& c : u)
    if (c >= 0xFF01 && c <= 0xFF5E) c = char16_t(c - 0xFF01 + 0x21);  // full-width ASCII
  size_t i = 0;
  while (i < u.size() && (u[i] == ' ' || u[i] == '\t' || u[i] == 0x3000)) ++i;
  bool negative = false;
  if (i < u.size() && (u[i] == '+' || u[i] == '-')) negative = u[i++] == '-';
  long long n = 0;
  for (; i < u.size() && u[i] >= '0' && u[i] <= '9'; ++i) {
    if (n > (9223372036854775807LL - 9) / 10) break;  // keep what fits
    n = n * 10 + (u[i] - '0');
  }
  return negative ? -n : n;
}
