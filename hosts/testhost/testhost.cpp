// Scriptable stand-in for the browser host library.
//
// Implements the exports the program calls and logs each call, in order, to the file named
// by VANTRELL_TESTHOST_LOG. Page calls are made from script steps (script.cpp): the host
// keeps each call's arguments and return value under a fresh handle, as the real library
// does, and calls the function the program registered through elibAddJavaScriptFunctions.
#include "testhost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "host/host_api.h"

#ifdef _WIN32
#include <windows.h>
#define EXPORT extern "C" __declspec(dllexport)
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif

using host::Handle;

namespace {

struct PageCall {
  std::string argument;
  std::string result;
  bool resultSet = false;
};

std::map<std::string, host::JsFunction> functions;
std::map<Handle, PageCall> calls;  // arguments and return share one handle per call
Handle nextHandle = 100;
std::mutex logMutex;

std::string num(long long n) { return std::to_string(n); }

std::string quoted(const char* s) { return s ? "\"" + systemToUtf8(s) + "\"" : "null"; }

}  // namespace

void logLine(const std::string& line) {
  const char* path = std::getenv("VANTRELL_TESTHOST_LOG");
  if (!path || !*path) return;
  std::lock_guard<std::mutex> lock(logMutex);
  if (FILE* f = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

#ifdef _WIN32
static std::string recode(const std::string& s, UINT from, UINT to) {
  if (s.empty()) return s;
  int n = MultiByteToWideChar(from, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring w(size_t(n), L'\0');
  MultiByteToWideChar(from, 0, s.data(), int(s.size()), w.data(), n);
  int m = WideCharToMultiByte(to, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(m), '\0');
  WideCharToMultiByte(to, 0, w.data(), n, out.data(), m, nullptr, nullptr);
  return out;
}
std::string systemToUtf8(const std::string& s) { return recode(s, CP_ACP, CP_UTF8); }
std::string utf8ToSystem(const std::string& s) { return recode(s, CP_UTF8, CP_ACP); }
#else
std::string systemToUtf8(const std::string& s) { return s; }
std::string utf8ToSystem(const std::string& s) { return s; }
#endif

std::string pageCall(const std::string& function, const std::string& argument) {
  auto f = functions.find(function);
  if (f == functions.end()) return {};
  Handle h = nextHandle++;
  calls[h] = PageCall{argument, {}, false};
  f->second(h, h);
  std::string result = calls[h].result;
  calls.erase(h);
  return result;
}

EXPORT int32_t ELIB_CALL elibVersion() {
  logLine("elibVersion");
  return 3;
}

EXPORT int32_t ELIB_CALL elibBasisInterface(int32_t version, const host::Settings* settings, void* events, int32_t zero) {
  std::string line = "elibBasisInterface " + num(version);
  for (int i = 0; i < 8; ++i) line += " " + quoted(settings ? settings->field[i] : nullptr);
  logLine(line + (events ? " events" : " null") + " " + num(zero));
  return 1;
}

EXPORT void ELIB_CALL elibNewClass(void* wrapper, int32_t classId) {
  logLine("elibNewClass " + num(classId));
}

EXPORT void ELIB_CALL elibAddRef(Handle h, int32_t classId) {
  logLine("elibAddRef " + num(h) + " " + num(classId));
}

EXPORT void ELIB_CALL elibRelease(Handle h, int32_t classId) {
  logLine("elibRelease " + num(h) + " " + num(classId));
}

EXPORT int32_t ELIB_CALL elibAddJavaScriptFunctions(const char* name, host::JsFunction function) {
  logLine("elibAddJavaScriptFunctions " + quoted(name));
  if (!name || !function) return 0;
  functions[name] = function;
  return 1;
}

EXPORT int32_t ELIB_CALL elibGetJsArgc(Handle args) {
  logLine("elibGetJsArgc " + num(args));
  return calls.count(args) ? 1 : 0;
}

// Two-call pattern: the length for a null buffer or capacity 0, else up to `capacity`
// bytes and a terminator after them.
EXPORT int32_t ELIB_CALL elibGetJsArgvString(Handle args, int32_t index, char* buffer, int32_t capacity) {
  logLine("elibGetJsArgvString " + num(args) + " " + num(index) + " " + num(capacity));
  auto c = calls.find(args);
  if (c == calls.end() || index != 0) return 0;
  const std::string& text = c->second.argument;
  if (!buffer || capacity <= 0) return int32_t(text.size());
  size_t n = std::min(text.size(), size_t(capacity));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int32_t(n);
}

EXPORT int32_t ELIB_CALL elibGetJsArgvBool(Handle args, int32_t index) {
  logLine("elibGetJsArgvBool " + num(args) + " " + num(index));
  return 0;
}

EXPORT int32_t ELIB_CALL elibGetJsArgvInt(Handle args, int32_t index) {
  logLine("elibGetJsArgvInt " + num(args) + " " + num(index));
  auto c = calls.find(args);
  return c == calls.end() || index != 0 ? 0 : std::atoi(c->second.argument.c_str());
}

EXPORT double ELIB_CALL elibGetJsArgvDouble(Handle args, int32_t index) {
  logLine("elibGetJsArgvDouble " + num(args) + " " + num(index));
  auto c = calls.find(args);
  return c == calls.end() || index != 0 ? 0.0 : std::atof(c->second.argument.c_str());
}

static void setResult(const char* what, Handle ret, const std::string& value) {
  logLine(std::string(what) + " " + num(ret));
  auto c = calls.find(ret);
  if (c == calls.end()) return;
  if (c->second.resultSet) logLine("error: return value set twice for " + num(ret));
  c->second.result = value;
  c->second.resultSet = true;
}

EXPORT void ELIB_CALL elibSetJsRetValString(Handle ret, const char* text) {
  setResult("elibSetJsRetValString", ret, text ? text : "");
}

EXPORT void ELIB_CALL elibSetJsRetValBool(Handle ret, int32_t value) {
  setResult("elibSetJsRetValBool", ret, value ? "true" : "false");
}

EXPORT void ELIB_CALL elibSetJsRetValInt(Handle ret, int32_t value) {
  setResult("elibSetJsRetValInt", ret, num(value));
}

EXPORT void ELIB_CALL elibSetJsRetValDouble(Handle ret, double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  setResult("elibSetJsRetValDouble", ret, buf);
}

// Not one of the library's exports: lets a test run script steps without a browser.
EXPORT int32_t ELIB_CALL testhostRunScript(const char* path) { return path && runScript(path) ? 1 : 0; }
