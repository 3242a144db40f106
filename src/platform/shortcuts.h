// Shortcuts dropped on the window: a .lnk file on win32, a .desktop launcher on linux. Reading
// one gives its target, the arguments, where its icon comes from and the name the desktop
// shows for it.
#pragma once
#include <string>

namespace shortcuts {

struct Shortcut {
  std::string target;      // the program or file it starts, as a full path when known
  std::string arguments;   // command-line arguments after the target, as one text
  std::string iconSource;  // a path for icons::extractIconPng; empty: use the target
  std::string name;        // the shortcut's own display name
};

// Whether the path names a shortcut of this system (by its name only).
bool isShortcut(const std::string& path);

// False, with every text empty, when the shortcut cannot be read.
bool read(const std::string& path, Shortcut& out);

}  // namespace shortcuts
