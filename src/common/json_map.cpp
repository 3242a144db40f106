// JsonMap and escapeUnicode.
#include "common/json_map.h"

#include <set>

#include "common/json_syntax.h"
#include "common/script_json.h"
#include "common/trace.h"
#include "platform/text.h"

// find counts from 1 and returns 0 when the key is absent, so at is both the found flag and the
// position. A missing key reads as "", the same as an empty value.
std::string JsonMap::get(const std::string& key) const {
  int at = find(key);
  return at ? pairs_[at - 1].second : std::string();
}

// Replacing a value keeps the key at its first position; a new key is appended, so stringify
// writes keys in the order they were first set.
void JsonMap::set(const std::string& key, std::string value) {
  if (int at = find(key))
    pairs_[at - 1].second = std::move(value);
  else
    pairs_.emplace_back(key, std::move(value));
}

// Positions run from 1 to count(). A position outside that range is traced and nothing is changed.
void JsonMap::indexSet(int position, const std::string& value) {
  if (position < 1 || position > count()) {
    traceError("数组下标越界 CEF3_对象类->indexSet([index:" + std::to_string(position) + "])");
    return;
  }
  pairs_[position - 1].second = value;
}

std::string JsonMap::indexGet(int position) const {
  if (position < 1 || position > count()) {
    traceError("数组下标越界 CEF3_对象类->indexGet([index:" + std::to_string(position) + "])");
    return {};
  }
  return pairs_[position - 1].second;
}

int JsonMap::find(const std::string& key) const {
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].first == key) return int(i + 1);
  return 0;
}

bool JsonMap::writtenNested(const std::string& v) {
  return !v.empty() && ((v.front() == '{' && v.back() == '}') || (v.front() == '[' && v.back() == ']')) &&
         isJsonText(v);
}

// The reserve counts each key and value plus 6 bytes for the two quotes, colon and comma.
std::string JsonMap::stringify() const {
  size_t size = 2;
  for (const auto& [key, value] : pairs_) size += key.size() + value.size() + 6;
  std::string out;
  out.reserve(size);  // a list reply runs to megabytes: one buffer, not a copy per growth
  out += '{';
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const auto& [key, value] = pairs_[i];
    if (i > 0) out += ',';
    // Keys are written as they stand, without escapes.
    out += '"' + key + "\":";
    if (writtenNested(value))
      out += value;
    else
      out += '"' + escapeUnicode(value) + '"';
  }
  out += '}';
  return out;
}

// Adds to the pairs already held, overwriting any key that is already there. Failing input returns
// false and leaves the map unchanged.
bool JsonMap::parse(const std::string& text) {
  ScriptJson temp;
  if (!temp.parse(text)) return false;
  std::vector<std::string> keys;
  temp.keys(keys, "");
  // A key holding commas comes back as its pieces, maybe the same piece many times: each is
  // read once.
  std::set<std::string> read;
  for (const std::string& key : keys)
    if (read.insert(key).second) put(key, temp.getText(key, false));
  return true;
}

// Every unit is escaped, ASCII included. A character beyond 0xFFFF is written as its two surrogate
// units.
std::string escapeUnicode(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::u16string units = text::toUtf16(text, text::CodePage::System);
  std::string out;
  out.reserve(units.size() * 6);
  for (char16_t u : units) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
  }
  return out;
}
