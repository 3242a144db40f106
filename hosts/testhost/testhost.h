// The scriptable test host's shared state: the call log and the page-call machinery that
// the script runner drives.
#pragma once
#include <string>

// Appends one line (UTF-8) to the file named by VANTRELL_TESTHOST_LOG, if set.
void logLine(const std::string& line);

// Makes one page call of a registered function with `argument` (system code page bytes)
// and returns what the program set as its return value.
std::string pageCall(const std::string& function, const std::string& argument);

// Runs the steps of a script file (UTF-8 lines). Returns false when it cannot be read.
bool runScript(const std::string& path);

// System code page <-> UTF-8, for the log and for texts written in the script.
std::string systemToUtf8(const std::string& s);
std::string utf8ToSystem(const std::string& s);
