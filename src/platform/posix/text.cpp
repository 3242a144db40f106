// Text conversion on linux: every code page is UTF-8, so this is a UTF-8 <-> UTF-16 codec.
//
// The decoder also accepts surrogates encoded on their own (CESU-8, as Duktape hands out)
// and turns them into the UTF-16 units they stand for; the encoder joins surrogate pairs and
// writes U+FFFD for a lone surrogate, so its output is always valid UTF-8.
#include "platform/text.h"

namespace text {

bool isLeadByte(unsigned char) { return false; }

std::u16string toUtf16(std::string_view s, CodePage) {
  std::u16string out;
  out.reserve(s.size());  // never more units than bytes
  size_t i = 0, n = s.size();
  while (i < n) {
    // A run of ASCII in one append: replies of thousands of list items are mostly ASCII.
    size_t ascii = i;
    while (ascii < n && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      size_t at = out.size();
      out.resize(at + (ascii - i));
      for (size_t k = i; k < ascii; ++k) out[at++] = char16_t(static_cast<unsigned char>(s[k]));
      i = ascii;
      if (i == n) break;
    }
    unsigned char c = s[i];
    int len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (c >= 0xF5) len = 0;
    char32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len != 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms and values past U+10FFFF are invalid.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) ok = false;
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return out;
}

static void put(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

std::string fromUtf16(std::u16string_view u, CodePage) {
  std::string out;
  size_t size = 0;  // enough for any text: one buffer, however long
  for (char16_t c : u) size += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  out.reserve(size);
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
      put(out, 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      put(out, 0xFFFD);
    } else {
      put(out, c);
    }
  }
  return out;
}

// Every code page is UTF-8: converting only mends a text. One the decoder takes as it is and
// the encoder writes back alike (well-formed, no encoded surrogate) is returned unchanged,
// without the trip through UTF-16 that a reply of megabytes would cost.
static bool unchangedByTrip(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) { ++i; continue; }
    int len = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    unsigned char t = s[i + 1];
    if (c == 0xE0 && t < 0xA0) return false;              // overlong
    if (c == 0xED && t >= 0xA0) return false;             // a surrogate on its own
    if (c == 0xF0 && t < 0x90) return false;              // overlong
    if (c == 0xF4 && t >= 0x90) return false;             // past U+10FFFF
    i += len;
  }
  return true;
}

std::string convert(std::string_view bytes, CodePage from, CodePage to) {
  if (from == to || unchangedByTrip(bytes)) return std::string(bytes);
  return fromUtf16(toUtf16(bytes, from), to);
}

}  // namespace text
