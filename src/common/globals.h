// The program's global texts, set once at start-up from the program's folder (and, where the
// user's data is kept elsewhere, from that folder and the page's) and kept for the whole run.
#pragma once
#include <cstdint>
#include <string>

extern std::string runDirectory;    // the program's folder, no trailing separator
extern std::string dataDirectory;   // the user's data: runDirectory in a portable layout
extern std::string iconsDirectory;  // dataDirectory + "App/icons"
extern std::string pageUrl;         // file address of the page's index.html, not percent-encoded

// Sets runDirectory and the paths made from it, the data and the page (App/) beside the
// program unless their folders are given.
void setRunDirectory(const std::string& directory, const std::string& data = {}, const std::string& page = {});
