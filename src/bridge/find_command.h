// The page's Find commands: what find by typing keeps in the store beside the items.
//   getData                    {"aliases":[{"name","alias"}...],"picks":[{"query","name","time"}...]},
//                              time in milliseconds since 1970, oldest pick first
//   setAliases {"name","aliases"}  the item's aliases, given as one text separated by commas,
//                              spaces or 、 (none clears them): "ok" or "error"
//   pick {"query","name"}      the user picked the item after typing the query: "ok" or "error"
//   clearPicks                 forgets every pick: "ok" or "error"
#pragma once
#include <string>

#include "common/json_map.h"

std::string findCommand(const std::string& fnName, const JsonMap& params);
