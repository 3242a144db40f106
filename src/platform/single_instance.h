// One running instance per user. A running instance marks itself with a named object that
// lives as long as its process, and leaves its window where a later start finds it.
#pragma once
#include <cstdint>
#include <string>

namespace instance {

// True when another instance named `name` runs; its window has been restored and brought
// to the front (waiting a few seconds for it when that instance is still starting). False
// when none runs: this process then holds the mark, so of any number of simultaneous starts
// exactly one goes on.
bool findRunning(const std::string& name);

// Marks this process as the running instance and records its window. False when the window
// could not be recorded (the mark itself still stands).
bool registerRunning(const std::string& name, intptr_t window);

// The one message the program shows the user.
void showMessage(const std::string& text, const std::string& caption);

}  // namespace instance
