// Starting the program with the user's session. win32: a value `name` under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run; linux: the XDG autostart entry
// `name`.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when that is not set).
// What is there is read each time, so a change made outside the program (the value deleted,
// the entry disabled in the desktop's settings) reads truthfully.
#pragma once
#include <string>

namespace autostart {

// Whether the session starts `program` from the entry `name`: there, naming `program`, and
// not disabled (win32: Task Manager's StartupApproved mark; linux: Hidden=true or
// X-GNOME-Autostart-enabled=false).
bool isOn(const std::string& name, const std::string& program);

// Writes the entry: `program` with `arguments` (plain words that need no quoting). True once
// it is there.
bool turnOn(const std::string& name, const std::string& program, const std::string& arguments);

// Removes the entry when it names `program`: an entry of that name that starts something
// else was not written by us and stays. True when no entry of ours is left.
bool turnOff(const std::string& name, const std::string& program);

// Where the entry is: the registry value's path or the desktop file's (for messages, tests).
std::string location(const std::string& name);

}  // namespace autostart
