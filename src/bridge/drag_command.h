// The page's Drag commands: naming the page function that receives dropped items.
//   registerCallback {"callback"}  the name, kept as given (the page owns its names):
//                                  "绑定成功"
// Any other command: "".
#pragma once
#include <string>

#include "common/json_map.h"

std::string dragCommand(const std::string& fnName, const JsonMap& params);
