// Global texts of the program.
#include "common/globals.h"

#include "common/paths.h"
#include "platform/text.h"

std::string runDirectory;
std::string iconsDirectory;
std::string pageUrl;
std::string dropCallbackName;
intptr_t browserWindowHandle = 0;

void setRunDirectory(const std::string& directory) {
  runDirectory = directory;
  while (runDirectory.size() > 1 && paths::endsWithSeparator(runDirectory)) runDirectory.pop_back();
  iconsDirectory = paths::join(runDirectory, "App/icons");
#ifdef _WIN32
  pageUrl = "file:///";
  for (size_t i = 0; i < runDirectory.size(); ++i) {
    const char c = runDirectory[i];
    pageUrl += c == '\\' ? '/' : c;
    // A trail byte of a double-byte character may equal '\\': it stays.
    if (text::isLeadByte(static_cast<unsigned char>(c)) && i + 1 < runDirectory.size()) pageUrl += runDirectory[++i];
  }
#else
  pageUrl = "file://" + runDirectory;  // the folder starts with "/"
#endif
  pageUrl += "/App/index.html";
}
