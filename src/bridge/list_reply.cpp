// List replies written directly, the same bytes as the engine-built reference of the tests.
//
// What the engine path does to a text, step by step: escapeUnicode turns it into UTF-16 units
// of the system code page; the engine's serializer writes the element, escaping the units it
// counts as special and leaving the others raw; that element text comes out in the system
// code page and goes back in (so raw units make a round trip through the code page: a lone
// surrogate or a character the code page lacks comes back changed); the whole reply is then
// serialized again and comes out in the system code page once more. appendText does the same
// with the same conversions. Members keep the order they were set in; none is number-like.
#include "bridge/list_reply.h"

#include <string_view>

#include "common/json_map.h"
#include "common/script_json.h"
#include "platform/text.h"

namespace {

constexpr text::CodePage System = text::CodePage::System;

// The units the engine script's serializer writes as escapes.
bool special(char16_t c) {
  return c == '\\' || c == '"' || c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xad || (c >= 0x600 && c <= 0x604) ||
         c == 0x70f || c == 0x17b4 || c == 0x17b5 || (c >= 0x200c && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) ||
         (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || c >= 0xfff0;
}

// The serializer's escape of a special unit: a named one or \u and four lower-case digits.
template <class Out>
void appendEscape(Out& out, char16_t c) {
  using Char = typename Out::value_type;
  const char* named = c == '\b' ? "\\b" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\f' ? "\\f"
                    : c == '\r' ? "\\r" : c == '"' ? "\\\"" : c == '\\' ? "\\\\" : nullptr;
  if (named) {
    out.push_back(Char(named[0]));
    out.push_back(Char(named[1]));
    return;
  }
  static const char hex[] = "0123456789abcdef";
  for (char ch : {'\\', 'u', hex[(c >> 12) & 0xF], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]})
    out.push_back(Char(ch));
}

bool isAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// A quoted text as the reply holds it.
void appendText(std::string& out, const std::string& value) {
  out += '"';
  if (isAscii(value)) {
    // ASCII is the same in every code page the program runs with: no conversion to do.
    for (char c : value) {
      if (special(char16_t(c)))
        appendEscape(out, char16_t(c));
      else
        out += c;
    }
    out += '"';
    return;
  }
  const std::u16string units = text::toUtf16(value, System);
  // No unit to escape, and the text is exactly the code page's form of its units: the round
  // trip gives the same units and the reply the same bytes.
  bool plain = true;
  for (char16_t c : units) plain = plain && !special(c);
  if (plain && text::fromUtf16(units, System) == value) {
    out += value;
    out += '"';
    return;
  }
  // Escaped units survive the element's trip out of the engine and back; raw ones are
  // converted to the code page and back. Runs of raw units convert alike whole or in parts:
  // the escapes between them are ASCII.
  std::u16string kept;
  kept.reserve(units.size());
  for (size_t i = 0; i < units.size();) {
    if (special(units[i])) {
      kept.push_back(units[i++]);
      continue;
    }
    size_t end = i;
    while (end < units.size() && !special(units[end])) ++end;
    kept += text::toUtf16(text::fromUtf16(std::u16string_view(units).substr(i, end - i), System), System);
    i = end;
  }
  std::u16string quoted;
  quoted.reserve(kept.size() + 8);
  for (char16_t c : kept) {
    if (special(c))
      appendEscape(quoted, c);
    else
      quoted.push_back(c);
  }
  out += text::fromUtf16(quoted, System);
  out += '"';
}

// One column's member. A column often repeats a text row after row (the category of each
// item): the last one written is kept.
class Column {
public:
  explicit Column(const char* key) : head_(std::string("\"") + key + "\":") {}
  void append(std::string& out, const std::string& value) {
    out += head_;
    if (!filled_ || value != lastValue_) {
      filled_ = true;
      lastValue_ = value;
      lastText_.clear();
      appendText(lastText_, value);
    }
    out += lastText_;
  }

private:
  std::string head_, lastValue_, lastText_;
  bool filled_ = false;
};

}  // namespace

std::string menuListReply(const std::vector<std::string>& names) {
  std::string out = "{\"count\":" + std::to_string(names.size());
  if (!names.empty()) {
    out.reserve(names.size() * 48 + 32);
    out += ",\"menuList\":[";
    Column className("className");
    for (size_t i = 0; i < names.size(); ++i) {
      if (i) out += ',';
      out += "{\"id\":" + std::to_string(i + 2) + ',';
      className.append(out, names[i]);
      out += '}';
    }
    out += ']';
  }
  out += '}';
  return out;
}

std::string itemListReply(const std::vector<ItemRecord>& records) {
  std::string out = "{\"count\":" + std::to_string(records.size());
  if (!records.empty()) {
    size_t size = 0;
    for (const ItemRecord& r : records)
      size += 120 + r.param.size() + r.route.size() + r.name.size() + r.exec.size() + r.className.size();
    out.reserve(size + 32);
    out += ",\"itemList\":[";
    Column param("param"), route("route"), name("name"), exec("exec"), className("className");
    for (size_t i = 0; i < records.size(); ++i) {
      const ItemRecord& r = records[i];
      if (i) out += ',';
      out += r.webpage ? "{\"webpage\":\"1\"," : "{\"webpage\":\"0\",";
      param.append(out, r.param);
      out += ',';
      route.append(out, r.route);
      out += ',';
      name.append(out, r.name);
      out += ',';
      exec.append(out, r.exec);
      out += ',';
      className.append(out, r.className);
      out += ",\"execNum\":";
      out += std::to_string(r.execNum);
      out += ",\"icon\":\"";
      out += std::to_string(r.icon);
      out += "\"}";
    }
    out += ']';
  }
  out += '}';
  return out;
}
