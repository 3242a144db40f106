// Global texts of the program.
#include "common/globals.h"

#include "common/paths.h"
#include "platform/path_syntax.h"

std::string runDirectory;
std::string dataDirectory;
std::string iconsDirectory;
std::string pageUrl;

namespace {
// The loop stops at one character, so a lone separator such as "/" stays the root. A path like
// "/opt/app//" becomes "/opt/app".
std::string withoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && paths::endsWithSeparator(path)) path.pop_back();
  return path;
}
}  // namespace

// An empty data or page folder falls back to runDirectory, and dataDirectory must be set before
// iconsDirectory, which is built from it.
void setRunDirectory(const std::string& directory, const std::string& data, const std::string& page) {
  runDirectory = withoutTrailingSeparator(directory);
  dataDirectory = data.empty() ? runDirectory : withoutTrailingSeparator(data);
  iconsDirectory = paths::join(dataDirectory, "App/icons");
  pageUrl =
      path_syntax::folderAddress(page.empty() ? paths::join(runDirectory, "App") : withoutTrailingSeparator(page)) +
      "/index.html";
}
