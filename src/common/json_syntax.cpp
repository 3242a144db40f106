// A recursive-descent JSON grammar check. Bytes >= 0x80 inside strings pass unchecked: the
// text is in the system code page and only its ASCII structure matters here. A double-byte
// character of that code page is stepped over whole, since its trail byte may equal a
// backslash and must not start an escape (UTF-8 has no lead bytes: its trail bytes are never
// ASCII).
#include "common/json_syntax.h"

#include <cctype>

#include "platform/text.h"

namespace {

struct Checker {
  std::string_view s;
  size_t i = 0;
  int depth = 0;
  bool rawControls = false;  // control characters allowed inside strings

  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  bool eat(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  bool digits() {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > start;
  }
  bool literal(std::string_view word) {
    if (s.substr(i, word.size()) != word) return false;
    i += word.size();
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (i < s.size()) {
      unsigned char c = s[i++];
      if (c == '"') return true;
      if (c < 0x20 && !rawControls) return false;
      // Trail bytes of double-byte code pages are 0x40 and above: a lead byte before a quote
      // or a control byte stands alone and does not swallow it.
      if (text::isLeadByte(c) && i < s.size() && static_cast<unsigned char>(s[i]) >= 0x40) {
        ++i;
        continue;
      }
      if (c != '\\') continue;
      if (i >= s.size()) return false;
      char e = s[i++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k, ++i)
          if (i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool number() {
    eat('-');
    if (!eat('0') && !digits()) return false;
    if (eat('.') && !digits()) return false;
    if (eat('e') || eat('E')) {
      if (!eat('+')) eat('-');
      if (!digits()) return false;
    }
    return true;
  }
  bool value() {
    if (++depth > 512) return false;
    space();
    bool ok = false;
    if (i >= s.size()) ok = false;
    else if (s[i] == '{') ok = members('}', true);
    else if (s[i] == '[') ok = members(']', false);
    else if (s[i] == '"') ok = string();
    else if (s[i] == 't') ok = literal("true");
    else if (s[i] == 'f') ok = literal("false");
    else if (s[i] == 'n') ok = literal("null");
    else ok = number();
    space();
    --depth;
    return ok;
  }
  bool members(char close, bool keyed) {
    ++i;
    space();
    if (eat(close)) return true;
    do {
      if (keyed) {
        space();
        if (!string()) return false;
        space();
        if (!eat(':')) return false;
      }
      if (!value()) return false;
    } while (eat(','));
    return eat(close);
  }
};

bool whole(std::string_view text, bool rawControls) {
  Checker c{text};
  c.rawControls = rawControls;
  return c.value() && c.i == text.size();
}

}  // namespace

bool isJsonText(std::string_view text) { return whole(text, false); }

bool isLiteralText(std::string_view text) { return whole(text, true); }
