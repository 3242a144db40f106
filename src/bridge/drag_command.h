// The page's Drag commands: naming the page function that receives dropped items.
#pragma once
#include <string>

#include "common/json_map.h"

std::string dragCommand(const std::string& fnName, const JsonMap& params);
