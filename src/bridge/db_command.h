// The page's DB commands: categories and items of the program's store, and the item icon
// files App/icons/icon-N.png that go with them.
#pragma once
#include <string>

#include "common/json_map.h"

std::string dbCommand(const std::string& fnName, const JsonMap& params);

// True for an absolute local path whose file-name part is a usable file name.
bool isValidFilePath(const std::string& path);
