// Global texts of the program.
#include "common/globals.h"

#include "common/paths.h"
#include "platform/path_syntax.h"

std::string runDirectory;
std::string iconsDirectory;
std::string pageUrl;

void setRunDirectory(const std::string& directory) {
  runDirectory = directory;
  while (runDirectory.size() > 1 && paths::endsWithSeparator(runDirectory)) runDirectory.pop_back();
  iconsDirectory = paths::join(runDirectory, "App/icons");
  pageUrl = path_syntax::folderAddress(runDirectory) + "/App/index.html";
}
