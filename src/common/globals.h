// The program's global texts, set once at start-up from the program's folder and kept for
// the whole run.
#pragma once
#include <cstdint>
#include <string>

extern std::string runDirectory;    // the program's folder, no trailing separator
extern std::string iconsDirectory;  // runDirectory + "App/icons"
extern std::string pageUrl;         // file address of App/index.html, not percent-encoded

// Sets runDirectory and the paths made from it.
void setRunDirectory(const std::string& directory);
