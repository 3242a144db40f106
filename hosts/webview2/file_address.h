// The file:// address Chromium navigates to for a dropped file, as the WebView2 host hands it
// to the program's navigation filter. Pure text work, tested on both targets.
#pragma once
#include <string>

namespace wv2host {

// `path` is a Windows path in UTF-8 ("C:\x\y.txt" or "\\server\share\y.txt"). Backslashes
// become slashes; '%', '#', '?', ';', every byte up to the space and every byte of a non-ASCII
// character are percent-encoded (upper-case hex), as Chromium writes a file's address.
std::string fileAddress(const std::string& path);

}  // namespace wv2host
