// The desktop's own dialog for choosing files to open, several at once: on linux GTK's native
// chooser (the desktop's portal where one serves, GTK's dialog otherwise), on win32 the
// common "open" dialog. Runs modally on the window's thread, which the page's call is on.
#pragma once
#include <string>
#include <vector>

namespace chooser {

// The chosen files' paths in this system's form; empty when the user cancelled.
std::vector<std::string> chooseFiles(const std::string& title);

}  // namespace chooser
