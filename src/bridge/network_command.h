// The page's Network command: one HTTP request made for the page, its body as the data.
#pragma once
#include <string>

#include "common/json_map.h"

std::string networkCommand(const std::string& fnName, const JsonMap& params);

// True when a "method" value asks for POST: "POST" in any letter case, blanks around it allowed.
bool asksForPost(const std::string& method);
