// The desktop's own dialogs for choosing files: to open, several at once or one of a kind, and
// to save. On linux GTK's native chooser (the desktop's portal where one serves, GTK's dialog
// otherwise), on win32 the common "open" and "save" dialogs. Each runs modally on the window's
// thread, which the page's call is on.
#pragma once
#include <string>
#include <vector>

namespace chooser {

// The dialog's own words, in the program's language: the button that chooses ("Open", "Save",
// "Add"; where the desktop's dialog lets us name it), the one that cancels, and the filters of
// every file and of programs and shortcuts (where the dialog lists filters by name).
struct Words {
  std::string accept, cancel, allFiles, programs;
};

// The chosen files' paths in this system's form; empty when the user cancelled.
std::vector<std::string> chooseFiles(const std::string& title, const Words& words);

// One existing file whose name ends in `extension` (".vantrell-backup"), shown as `kind`; empty
// when the user cancelled.
std::string chooseFile(const std::string& title, const std::string& kind, const std::string& extension,
                       const Words& words);

// Where to save a file of that kind, starting from `suggestedName`: the chosen path, ending in
// `extension` (added when the user left it off); empty when the user cancelled. Replacing an
// existing file is confirmed in the dialog.
std::string chooseSaveFile(const std::string& title, const std::string& suggestedName, const std::string& kind,
                           const std::string& extension, const Words& words);

}  // namespace chooser
