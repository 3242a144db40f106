// The page's Network command: one HTTP request made for the page, its body as the data.
//   request {"url","method","data","isUtf8"}  fetches the address (POST when "method" says so,
//       with "data" as its body) through httpTransfer with no headers or cookies of its own (the
//       system's cookie store carries them); answers the body as text: with "isUtf8" exactly "1"
//       decoded as UTF-8 (invalid bytes become U+FFFD) into the program's code page, otherwise
//       unchanged; either way up to its first zero byte
// Any other command: "".
#pragma once
#include <string>

#include "common/json_map.h"

std::string networkCommand(const std::string& fnName, const JsonMap& params);

// True when a "method" value asks for POST: "POST" in any letter case, blanks around it allowed.
bool asksForPost(const std::string& method);
