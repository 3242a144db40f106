// One system-wide key combination for the main window: while it is installed, pressing it
// anywhere on the desktop calls back on the main window's thread. At most one is installed;
// installing another replaces it only once the new one is held, so a refused combination
// leaves the earlier one working. Install and uninstall on the main window's thread (where
// RegisterHotKey and the root window's grab belong).
#pragma once
#include <string>

namespace hotkey {

enum Modifier : unsigned { Ctrl = 1, Alt = 2, Shift = 4, Win = 8 };

// key: "A".."Z", "0".."9", "F1".."F24", or one of Space Tab Enter Esc Backspace Insert
// Delete Home End PageUp PageDown Up Down Left Right.
struct Combination {
  unsigned modifiers = 0;
  std::string key;
};

enum class Outcome {
  Installed,
  Taken,        // another program holds it
  Unsupported,  // no global keys on this desktop (a Wayland session), or no main window
  UnknownKey,   // the key has no code here
  Refused,      // the desktop (or its user, asked) did not allow it
};

// `description` says what the combination does, where the desktop shows the user (the linux
// shortcuts portal asks the user about it by that text).
Outcome install(const Combination& keys, void (*pressed)(), const std::string& description);
void uninstall();

// A press as the window system reports it (win32: the main window's WM_HOTKEY and its id):
// calls back when it is the installed combination's.
void deliver(int id);

}  // namespace hotkey
