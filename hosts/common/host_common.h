// What every stand-in host library of ours shares: the call log, text helpers and the page
// calls (the functions the program registered, and for each call its argument and the result
// the program sets, under one handle that serves as arguments and return handle alike).
// The page-call exports themselves are defined in host_common.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_api.h"

#ifdef _WIN32
#define EXPORT extern "C" __declspec(dllexport)
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Appends one line (UTF-8) to the file named by VANTRELL_TESTHOST_LOG, if set.
void logLine(const std::string& line);
std::string num(long long n);
std::string quoted(const char* s);  // "text" in UTF-8, or null

// System code page <-> UTF-8 (the same on linux).
std::string systemToUtf8(const std::string& s);
std::string utf8ToSystem(const std::string& s);

// Runs the registered page function `name` with one text argument (system code page) and
// returns the text the program set as its result (empty when none).
std::string pageCall(const std::string& name, const std::string& argument);
std::vector<std::string> functionNames();  // in registration order
bool isPageCall(host::Handle h);

// Each host library's own handle allocator.
host::Handle newHandle();
