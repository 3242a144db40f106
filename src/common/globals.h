// The program's global texts, set once at start-up from the program's folder and kept for
// the whole run, and the two globals that page calls and browser events share.
#pragma once
#include <cstdint>
#include <string>

extern std::string runDirectory;    // the program's folder, no trailing separator
extern std::string iconsDirectory;  // runDirectory + "App/icons"
extern std::string pageUrl;         // file address of App/index.html, not percent-encoded
extern std::string dropCallbackName;  // the page's function for dropped items; empty at start
extern intptr_t browserWindowHandle;  // 0 until the host reports its browser

// Sets runDirectory and the paths made from it.
void setRunDirectory(const std::string& directory);
