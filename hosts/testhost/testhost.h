// The scriptable test host's shared state: the call log, page calls, the program's event
// handler and wrapper classes, the browser's window, and the script runner.
#pragma once
#include <cstdint>
#include <string>

#include "host/host_api.h"

// Appends one line (UTF-8) to the file named by VANTRELL_TESTHOST_LOG, if set.
void logLine(const std::string& line);

// Makes one page call of a registered function with `argument` (system code page bytes)
// and returns what the program set as its return value.
std::string pageCall(const std::string& function, const std::string& argument);

// Asks the program's event handler about a navigation: 1 cancels, 0 goes on.
int32_t navigate(const std::string& url);

// Resizes the program's top-level window (outer size).
void resizeWindow(int width, int height);

// "x y width height visible iconic" of the program's top-level window, as the window system
// has it.
std::string windowState();

// Reads the script named by VANTRELL_TESTHOST_SCRIPT (or `path`) and runs its steps one
// after another from the program's message loop. Returns false when it cannot be read.
bool startScript(const std::string& path);
// Runs a script's steps at once, without a loop (for tests without a window).
bool runScript(const std::string& path);

// System code page <-> UTF-8, for the log and for texts written in the script.
std::string systemToUtf8(const std::string& s);
std::string utf8ToSystem(const std::string& s);

// Objects handed to the program: {its method table for the class, a handle}.
struct HostObject {
  const void* const* table;
  host::Handle handle;
};
HostObject makeObject(int32_t classId, host::Handle handle);
host::Handle newHandle();

// Log helpers: a number; a text pointer as "text" (UTF-8) or null.
std::string num(long long n);
std::string quoted(const char* s);

#ifdef _WIN32
#define EXPORT extern "C" __declspec(dllexport)
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif
