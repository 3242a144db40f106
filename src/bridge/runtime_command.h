// The page's Runtime commands: start an item, show an item's file in the file manager, read
// and change the program's settings.
#pragma once
#include <string>

#include "common/json_map.h"

std::string runtimeCommand(const std::string& fnName, const JsonMap& params);
