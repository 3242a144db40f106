// The page's Icons commands: which item icon files exist, so that the page draws an item
// without one as a letter from the start instead of finding out by a failed load for each
// (a load started at every tile a keystroke fills costs more than the rest of that keystroke).
//   present                    {"icons":["N"...]}: the N of each file App/icons/icon-N.png,
//                              N a decimal number as the file is named, in no order
#pragma once
#include <string>

#include "common/json_map.h"

std::string iconsCommand(const std::string& fnName, const JsonMap& params);
