// JsonMap: a flat JSON object as an ordered list of (key, value) texts, 1-based positions.
// Read through a temporary ScriptJson, written by its own writer. escapeUnicode writes every
// UTF-16 unit of a system code page text as \uXXXX (upper-case hex).
#pragma once
#include <string>
#include <utility>
#include <vector>

class JsonMap {
public:
  int count() const { return int(pairs_.size()); }
  std::string get(const std::string& key) const;
  void set(const std::string& key, std::string value);  // taken by value: a long reply moves in
  void indexSet(int position, const std::string& value);
  std::string indexGet(int position) const;
  void put(const std::string& key, std::string value) { set(key, std::move(value)); }
  int find(const std::string& key) const;
  std::string stringify() const;
  bool parse(const std::string& text);

  // An object or array value goes in as it stands, nested; a text that only looks like one
  // ("[x]", a name in brackets) is written as a string, or the whole map would be no JSON.
  static bool writtenNested(const std::string& value);

private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

std::string escapeUnicode(const std::string& text);
