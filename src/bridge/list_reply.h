// The reply texts of DB getMenuList and getItemList.
//
// The lists were first built as JSON in a script engine (every text escaped into script, each
// element serialized and pushed back in, the whole serialized once more). That costs about
// 0.15 ms an item, so the commands now write the same bytes directly. The engine-built form
// is the tests' reference (tests/engine_lists.h): whatever the engine's serializer and the
// code page conversions on the way do to a text, the writer does too.
#pragma once
#include <string>
#include <vector>

#include "store/item_store.h"

// {"count":N,"menuList":[{"id":2,"className":"..."},...]}: ids count from 2; no menuList
// member when there is no category.
std::string menuListReply(const std::vector<std::string>& names);
// {"count":N,"itemList":[{"webpage":"1","param":..,"route":..,"name":..,"exec":..,
// "className":..,"execNum":N,"icon":"N"},...]}: no itemList member when there is no item.
std::string itemListReply(const std::vector<ItemRecord>& records);
