// Global texts of the program.
#include "common/globals.h"

#include "common/paths.h"

std::string runDirectory;
std::string iconsDirectory;
std::string dropCallbackName;
intptr_t browserWindowHandle = 0;

void setRunDirectory(const std::string& directory) {
  runDirectory = directory;
  while (runDirectory.size() > 1 && runDirectory.back() == paths::separator) runDirectory.pop_back();
  iconsDirectory = paths::join(runDirectory, "App/icons");
}
