// Text conversion between the program's 8-bit texts and UTF-16.
//
// A text is a std::string of bytes in one of three code pages: System (the ANSI code page
// on win32, UTF-8 on linux), Program (the code page of our own literals: 936 on win32,
// UTF-8 on linux) and Utf8. Invalid input never fails: it becomes replacement characters.
#pragma once
#include <string>
#include <string_view>

namespace text {

enum class CodePage { System, Program, Utf8 };

std::u16string toUtf16(std::string_view bytes, CodePage from);
std::string fromUtf16(std::u16string_view units, CodePage to);

// True when the byte starts a two-byte character of the system code page (always false for
// UTF-8, where no trail byte can be mistaken for an ASCII character).
bool isLeadByte(unsigned char byte);

// Re-encodes between two code pages: what fromUtf16(toUtf16(bytes, from), to) gives, the
// same code page returned as it is.
std::string convert(std::string_view bytes, CodePage from, CodePage to);

}  // namespace text
