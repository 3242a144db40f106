// The list replies as the script engine builds them (every text escaped into script, each
// element serialized and pushed back in, the whole serialized once more): the reference the
// directly written replies of bridge/list_reply.h must equal byte for byte.
#pragma once
#include <string>
#include <vector>

#include "common/json_map.h"
#include "common/script_json.h"
#include "store/item_store.h"

inline std::string menuListReplyByEngine(const std::vector<std::string>& names) {
  ScriptJson reply, element;
  reply.setExpr("count", std::to_string(names.size()));
  for (size_t i = 1; i <= names.size(); ++i) {
    element.clear();
    element.set("id", std::to_string(i + 1), true);
    element.set("className", escapeUnicode(names[i - 1]), false);
    reply.push(element.stringify(), "menuList", true);
  }
  return reply.stringify();
}

inline std::string itemListReplyByEngine(const std::vector<ItemRecord>& records) {
  ScriptJson reply, element;
  reply.setExpr("count", std::to_string(records.size()));
  for (const ItemRecord& r : records) {
    element.clear();
    element.set("webpage", r.webpage ? "1" : "0", false);
    element.set("param", escapeUnicode(r.param), false);
    element.set("route", escapeUnicode(r.route), false);
    element.set("name", escapeUnicode(r.name), false);
    element.set("exec", escapeUnicode(r.exec), false);
    element.set("className", escapeUnicode(r.className), false);
    element.set("execNum", std::to_string(r.execNum), true);
    element.set("icon", std::to_string(r.icon), false);
    reply.push(element.stringify(), "itemList", true);
  }
  return reply.stringify();
}
