// The navigation filter: every navigation of the browser passes here before it happens.
// The page itself, local pages of the program, file addresses with a fragment or query ("#"
// or "?" as sent, not percent-encoded) and the developer tools go on; everything else is
// cancelled, and other file:/// addresses are dropped files, handed to the import.
#pragma once
#include <string>

// Percent-decoding; with `convert`, the decoded bytes are read as UTF-8 and written in the
// program code page. A "%" not followed by two hexadecimal digits stays as it is.
std::string decodeUrl(const std::string& text, bool convert);

// 1 cancels the navigation, 0 lets it go on.
int filterNavigation(const std::string& address);
