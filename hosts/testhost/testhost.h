// The scriptable test host's shared state: the program's event handler and wrapper classes,
// the browser's window, and the script runner (the log and page calls: ../common).
#pragma once
#include <cstdint>
#include <string>

#include "../common/host_common.h"
#include "host/host_abi.h"

// Asks the program's event handler about a navigation: 1 cancels, 0 goes on.
int32_t navigate(const std::string& url);

// Resizes the program's top-level window (outer size).
void resizeWindow(int width, int height);

// "x y width height visible iconic" of the program's top-level window, as the window system
// has it.
std::string windowState();

// Tells the program's window that it is on a monitor of `dpi` dots per inch, with the rectangle
// the system suggests for it; returns what its splash panel then holds (win32; "unsupported"
// elsewhere).
std::string changeScale(int dpi, int x, int y, int width, int height);

// True when the program's top-level window is the active window of the desktop.
bool windowInFront();

// Presses and lets go of a key combination ("ctrl+alt+space": ctrl, alt, shift, win, a
// letter, a digit or space) as keyboard input of the desktop (win32; false elsewhere).
bool pressKeys(const std::string& combination);

// Registers the combination as this thread's own hotkey, as another program would hold it
// (win32; false elsewhere, and when it is held already).
bool holdKeys(const std::string& combination);

// Reads the script named by VANTRELL_TESTHOST_SCRIPT (or `path`) and runs its steps one
// after another from the program's message loop. Returns false when it cannot be read.
bool startScript(const std::string& path);
// Runs a script's steps at once, without a loop (for tests without a window).
bool runScript(const std::string& path);

// Objects handed to the program: {its method table for the class, a handle}.
host::Object makeObject(int32_t classId, host::Handle handle);
