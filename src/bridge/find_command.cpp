// Find commands (see find_command.h). Aliases are cut from one text as the item's dialog takes
// them; each is kept once, without the spaces around it.
#include "bridge/find_command.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "bridge/command_table.h"
#include "common/trace.h"
#include "platform/text.h"
#include "store/item_store.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + escapeUnicode(text) + "\""; }

std::string getData(const JsonMap&) {
  std::vector<ItemStore::Alias> aliases;
  std::vector<ItemStore::Pick> picks;
  itemStore.loadAliases(aliases);
  itemStore.loadPicks(picks);
  std::string out = "{\"aliases\":[";
  for (size_t i = 0; i < aliases.size(); ++i)
    out += std::string(i ? "," : "") + "{\"name\":" + quoted(aliases[i].name) +
           ",\"alias\":" + quoted(aliases[i].alias) + "}";
  out += "],\"picks\":[";
  for (size_t i = 0; i < picks.size(); ++i)
    out += std::string(i ? "," : "") + "{\"query\":" + quoted(picks[i].query) + ",\"name\":" + quoted(picks[i].name) +
           ",\"time\":" + std::to_string(picks[i].time) + "}";
  return out + "]}";
}

// "ps, 图像  修图、x" -> ps, 图像, 修图, x. Walked character by character: a trail byte of a
// double-byte character may equal a separator's byte, or start a false ideographic comma.
std::vector<std::string> splitAliases(const std::string& text) {
  static const std::string ideographicComma = "、";
  std::vector<std::string> out;
  std::string word;
  auto close = [&] {
    if (!word.empty() && std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, ideographicComma.size(), ideographicComma) == 0) {
      close();
      i += ideographicComma.size();
      continue;
    }
    const char c = text[i];
    const size_t length = text::isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size() ? 2 : 1;
    if (length == 1 && (c == ',' || c == ' ' || c == '\t' || c == ';'))
      close();
    else
      word.append(text, i, length);
    i += length;
  }
  close();
  return out;
}

// Whole seconds are enough for a pick's age; <chrono> does not build where literals are code
// page 936.
int64_t nowMs() { return int64_t(std::time(nullptr)) * 1000; }

const char* answer(bool ok) { return ok ? "ok" : "error"; }

std::string setAliases(const JsonMap& p) {
  if (!itemStore.itemExists(p.get("name"))) return "error";
  return answer(itemStore.setAliases(p.get("name"), splitAliases(p.get("aliases"))));
}

std::string pick(const JsonMap& p) {
  if (p.get("query").empty() || !itemStore.itemExists(p.get("name"))) return "error";
  return answer(itemStore.addPick(p.get("query"), p.get("name"), nowMs()));
}

std::string clearPicks(const JsonMap&) { return answer(itemStore.clearPicks()); }

const Command commands[] = {
    {"getData", getData},
    {"setAliases", setAliases},
    {"pick", pick},
    {"clearPicks", clearPicks},
};

}  // namespace

std::string findCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Find::" + fn);
  return runCommand("Find", commands, fn, p, "");
}
