// The call log, class tables, event handler and page calls shared by the host libraries,
// with the exports they implement alike.
#include "host_common.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

using host::Handle;

namespace {

struct PageCall {
  std::string argument;
  std::string result;
  bool resultSet = false;
};

std::map<Handle, PageCall> calls;
std::vector<std::pair<std::string, host::JsFunction>> functions;
std::mutex logMutex;
host::ClassTables tables;
void* handler = nullptr;

PageCall* find(Handle h) {
  auto c = calls.find(h);
  return c == calls.end() ? nullptr : &c->second;
}

void setResult(const char* what, Handle ret, std::string value) {
  logLine(std::string(what) + " " + num(ret));
  PageCall* c = find(ret);
  if (!c) return;
  if (c->resultSet) logLine("error: return value set twice for " + num(ret));
  c->result = std::move(value);
  c->resultSet = true;
}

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

std::string num(long long n) { return std::to_string(n); }

std::string jsString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string quoted(const char* s) { return s ? "\"" + systemToUtf8(s) + "\"" : "null"; }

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

// Keeps each page call's text (UTF-8, one a line: the page's JSON.stringify writes no line
// break) in the file named by VANTRELL_CALL_RECORD, if set: the request stream of a real session.
void recordCall(const std::string& argument) {
  const char* path = std::getenv("VANTRELL_CALL_RECORD");
  if (!path || !*path) return;
  std::lock_guard<std::mutex> lock(logMutex);
  if (FILE* f = std::fopen(path, "ab")) {
    const std::string text = systemToUtf8(argument);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::string pageCall(const std::string& name, const std::string& argument) {
  recordCall(argument);
  host::JsFunction function = nullptr;
  for (auto& f : functions)
    if (f.first == name) function = f.second;
  if (!function) return {};
  Handle h = newHandle();
  calls[h] = PageCall{argument, {}, false};
  function(h, h);
  // The program may have run a message loop meanwhile: look the record up again.
  auto c = calls.find(h);
  if (c == calls.end()) return {};
  std::string result = std::move(c->second.result);
  calls.erase(c);
  return result;
}

std::vector<std::string> functionNames() {
  std::vector<std::string> names;
  names.reserve(functions.size());
  for (auto& f : functions) names.push_back(f.first);
  return names;
}

bool isPageCall(Handle h) { return calls.count(h) > 0; }

const host::ClassTables& classTables() { return tables; }

void* eventHandler() { return handler; }

void takeBasisInterface(int32_t version, const host::Settings* settings, void* events, int32_t zero) {
  std::string line = "elibBasisInterface " + num(version);
  for (int i = 0; i < 8; ++i) line += " " + quoted(settings ? settings->field[i] : nullptr);
  logLine(line + (events ? " events" : " null") + " " + num(zero));
  handler = events;
}

// --- classes and the version ---

EXPORT void ELIB_CALL elibNewClass(void* prototype, int32_t classId) {
  logLine("elibNewClass " + num(classId));
  // Objects handed to the program later carry the table of the class's prototype.
  tables.remember(prototype, classId);
}

EXPORT int32_t ELIB_CALL elibVersion() {
  logLine("elibVersion");
  return 3;
}

// --- page calls ---

EXPORT int32_t ELIB_CALL elibAddJavaScriptFunctions(const char* name, host::JsFunction function) {
  logLine("elibAddJavaScriptFunctions " + quoted(name));
  if (!name || !*name || !function) return 0;
  for (auto& f : functions)
    if (f.first == name) return f.second = function, 1;
  functions.emplace_back(name, function);
  return 1;
}

EXPORT int32_t ELIB_CALL elibGetJsArgc(Handle args) {
  logLine("elibGetJsArgc " + num(args));
  return find(args) ? 1 : 0;
}

EXPORT int32_t ELIB_CALL elibGetJsArgvString(Handle args, int32_t index, char* buffer, int32_t capacity) {
  logLine("elibGetJsArgvString " + num(args) + " " + num(index) + " " + num(capacity));
  PageCall* c = find(args);
  return !c || index != 0 ? 0 : host::writeText(c->argument, buffer, capacity);
}

EXPORT int32_t ELIB_CALL elibGetJsArgvBool(Handle args, int32_t index) {
  logLine("elibGetJsArgvBool " + num(args) + " " + num(index));
  PageCall* c = find(args);
  return c && index == 0 && (c->argument == "true" || std::atof(c->argument.c_str()) != 0.0);
}

EXPORT int32_t ELIB_CALL elibGetJsArgvInt(Handle args, int32_t index) {
  logLine("elibGetJsArgvInt " + num(args) + " " + num(index));
  PageCall* c = find(args);
  return !c || index != 0 ? 0 : std::atoi(c->argument.c_str());
}

EXPORT double ELIB_CALL elibGetJsArgvDouble(Handle args, int32_t index) {
  logLine("elibGetJsArgvDouble " + num(args) + " " + num(index));
  PageCall* c = find(args);
  return !c || index != 0 ? 0.0 : std::atof(c->argument.c_str());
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
