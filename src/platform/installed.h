// The programs installed for the user, as the desktop's own menu lists them. linux: the
// desktop entries of the XDG data folders (applications/ under XDG_DATA_HOME and each of
// XDG_DATA_DIRS), read by GIO: an earlier folder's entry shadows a later one of the same
// desktop-file id, and entries that are hidden, not for display, not for the current desktop
// (OnlyShowIn/NotShowIn) or whose TryExec is not found are left out. win32: the shortcuts of
// the Start Menu's Programs folders, the user's and all users'. Each program is a file that
// a drop would import.
#pragma once
#include <string>
#include <vector>

namespace installed {

struct Program {
  std::string path;   // the desktop entry or shortcut file
  std::string name;   // as the menu shows it; the Chinese name where the entry has one
  std::string group;  // the desktop's category (linux) or Start Menu folder (win32); may be empty
};

// In the order the system gives them.
std::vector<Program> list();

}  // namespace installed
