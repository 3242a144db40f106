// What every stand-in host library of ours shares: the call log, text helpers, the class
// tables and event handler the program registers, and the page calls (the functions the
// program registered, and for each call its argument and the result the program sets, under
// one handle that serves as arguments and return handle alike). The exports both hosts
// implement alike (classes, version, page calls) are defined in host_common.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/host_abi.h"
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
// A script's string literal of `s`: quoted, with quotes, backslashes and control bytes escaped.
std::string jsString(const std::string& s);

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

// The method tables the program registered with elibNewClass.
const host::ClassTables& classTables();

// The program's event handler, once elibBasisInterface has handed it over (else null).
void* eventHandler();
// The common part of elibBasisInterface: logs the call and keeps the handler.
void takeBasisInterface(int32_t version, const host::Settings* settings, void* handler, int32_t zero);
