// Text conversion on win32: MultiByteToWideChar / WideCharToMultiByte with the ANSI code
// page (System), code page 936 (Program, the code page of our literals) or UTF-8.
#include "platform/text.h"

#include <windows.h>

namespace text {

// Maps each CodePage onto the number Windows uses for it; a value outside the three cases leaves
// the switch and falls back to the ANSI code page.
static UINT codePage(CodePage cp) {
  switch (cp) {
    case CodePage::System: return CP_ACP;
    case CodePage::Program: return 936;
    case CodePage::Utf8: return CP_UTF8;
  }
  return CP_ACP;
}

// The answer is for the system's ANSI code page, not for 936 or UTF-8.
bool isLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte); }

std::u16string toUtf16(std::string_view s, CodePage from) {
  if (s.empty()) return {};
  UINT cp = codePage(from);
  // Two passes: a first call with no buffer gives the length in UTF-16 units, and a second fills
  // it; a failing first call gives an empty string.
  int n = MultiByteToWideChar(cp, 0, s.data(), int(s.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(size_t(n), u'\0');
  MultiByteToWideChar(cp, 0, s.data(), int(s.size()), reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

std::string fromUtf16(std::u16string_view u, CodePage to) {
  if (u.empty()) return {};
  UINT cp = codePage(to);
  auto w = reinterpret_cast<const wchar_t*>(u.data());
  int n = WideCharToMultiByte(cp, 0, w, int(u.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(cp, 0, w, int(u.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Equal code pages return the bytes unchanged and unchecked; otherwise text goes through UTF-16,
// so a failure at either step yields an empty string.
std::string convert(std::string_view bytes, CodePage from, CodePage to) {
  if (from == to) return std::string(bytes);
  return fromUtf16(toUtf16(bytes, from), to);
}

}  // namespace text
