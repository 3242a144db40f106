// Scriptable stand-in for the browser host library.
//
// Implements every export of the library and logs each call, in order, to the file named
// by VANTRELL_TESTHOST_LOG. This file: the log, set-up, wrapper classes and references, page
// calls and the exports nothing here acts on. browser.cpp: the browser, its window and the
// event handler; script.cpp: the steps a test scripts. Page calls keep each call's argument
// and return value under a fresh handle, as the real library does, and call the function the
// program registered through elibAddJavaScriptFunctions.
#include "testhost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "host/host_api.h"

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

std::map<std::string, host::JsFunction> functions;
std::map<Handle, PageCall> calls;  // arguments and return share one handle per call
std::map<int32_t, const void* const*> tables;  // class id -> the program's method table
Handle nextHandleValue = 100;
std::mutex logMutex;

}  // namespace

std::string num(long long n) { return std::to_string(n); }

std::string quoted(const char* s) { return s ? "\"" + systemToUtf8(s) + "\"" : "null"; }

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

Handle newHandle() { return nextHandleValue++; }

HostObject makeObject(int32_t classId, Handle handle) {
  auto t = tables.find(classId);
  return HostObject{t == tables.end() ? nullptr : t->second, handle};
}

std::string pageCall(const std::string& function, const std::string& argument) {
  auto f = functions.find(function);
  if (f == functions.end()) return {};
  Handle h = newHandle();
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

EXPORT void ELIB_CALL elibNewClass(void* wrapper, int32_t classId) {
  logLine("elibNewClass " + num(classId));
  // Objects handed to the program later carry the table of the class's prototype.
  if (wrapper && !tables.count(classId)) tables[classId] = static_cast<HostObject*>(wrapper)->table;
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

// --- exports that only log: the program never needs more of them from this host ---

#define LOGGED(name, result, params, line, value) \
  EXPORT result ELIB_CALL name params {           \
    logLine(line);                                \
    return value;                                 \
  }
#define H(h) (std::string(#h) + " " + num(h))

LOGGED(elibGetCmdString, int32_t, (Handle h, char*, int32_t), "elibGetCmdString " + num(h), 0)
LOGGED(elibHasCmdSwitchs, int32_t, (Handle h), "elibHasCmdSwitchs " + num(h), 0)
LOGGED(elibHasCmdSwitch, int32_t, (Handle h, const char* n), "elibHasCmdSwitch " + num(h) + " " + quoted(n), 0)
LOGGED(elibGetCmdSwitchValue, int32_t, (Handle h, const char* n, char*, int32_t), "elibGetCmdSwitchValue " + num(h) + " " + quoted(n), 0)
LOGGED(elibAddCmdAppendSwitch, void, (Handle h, const char* n), "elibAddCmdAppendSwitch " + num(h) + " " + quoted(n), )
LOGGED(elibCanGoBack, int32_t, (Handle h), "elibCanGoBack " + num(h), 0)
LOGGED(elibGoBack, void, (Handle h), "elibGoBack " + num(h), )
LOGGED(elibCanGoForward, int32_t, (Handle h), "elibCanGoForward " + num(h), 0)
LOGGED(elibGoForward, void, (Handle h), "elibGoForward " + num(h), )
LOGGED(elibIsLoading, int32_t, (Handle h), "elibIsLoading " + num(h), 0)
LOGGED(elibReload, void, (Handle h), "elibReload " + num(h), )
LOGGED(elibReloadIgnoreCache, void, (Handle h), "elibReloadIgnoreCache " + num(h), )
LOGGED(elibStopLoad, void, (Handle h), "elibStopLoad " + num(h), )
LOGGED(elibHasDocument, int32_t, (Handle h), "elibHasDocument " + num(h), 0)
LOGGED(elibGetFrame, void, (Handle h, const char* n, void*), "elibGetFrame " + num(h) + " " + quoted(n), )
LOGGED(elibGetFrameIndex, void, (Handle h, int32_t i, void*), "elibGetFrameIndex " + num(h) + " " + num(i), )
LOGGED(elibGetFrameCount, int32_t, (Handle h), "elibGetFrameCount " + num(h), 1)
LOGGED(elibCloseBrowser, void, (Handle h), "elibCloseBrowser " + num(h), )
LOGGED(elibGetZoomLevel, double, (Handle h), "elibGetZoomLevel " + num(h), 0.0)
LOGGED(elibSetZoomLevel, void, (Handle h, double), "elibSetZoomLevel " + num(h), )
LOGGED(elibPrint, void, (Handle h), "elibPrint " + num(h), )
LOGGED(elibMoveTo, void, (Handle h, int32_t, int32_t), "elibMoveTo " + num(h), )
LOGGED(elibLeftClick, void, (Handle h, int32_t, int32_t, int32_t), "elibLeftClick " + num(h), )
LOGGED(elibRightClick, void, (Handle h, int32_t, int32_t, int32_t), "elibRightClick " + num(h), )
LOGGED(elibLeftDown, void, (Handle h, int32_t, int32_t), "elibLeftDown " + num(h), )
LOGGED(elibLeftUp, void, (Handle h, int32_t, int32_t), "elibLeftUp " + num(h), )
LOGGED(elibRightDown, void, (Handle h, int32_t, int32_t), "elibRightDown " + num(h), )
LOGGED(elibRightUp, void, (Handle h, int32_t, int32_t), "elibRightUp " + num(h), )
LOGGED(elibOpenDevTools, void, (Handle h, int32_t, int32_t), "elibOpenDevTools " + num(h), )
LOGGED(elibExecuteCmd, void, (Handle h, int32_t c), "elibExecuteCmd " + num(h) + " " + num(c), )
LOGGED(elibViewSource, void, (Handle h), "elibViewSource " + num(h), )
LOGGED(elibGetSource, void, (Handle h, int32_t, int32_t), "elibGetSource " + num(h), )
LOGGED(elibGetText, void, (Handle h, int32_t, int32_t), "elibGetText " + num(h), )
LOGGED(elibLoadRequest, void, (Handle h, intptr_t), "elibLoadRequest " + num(h), )
LOGGED(elibLoadURL, void, (Handle h, const char* u), "elibLoadURL " + num(h) + " " + quoted(u), )
LOGGED(elibLoadString, void, (Handle h, const char*, const char*), "elibLoadString " + num(h), )
LOGGED(elibIsMain, int32_t, (Handle h), "elibIsMain " + num(h), 1)
LOGGED(elibGetName, int32_t, (Handle h, char*, int32_t), "elibGetName " + num(h), 0)
LOGGED(elibGetURL, int32_t, (Handle h, char*, int32_t), "elibGetURL " + num(h), 0)
LOGGED(elibExecuteJavaScriptEx, void, (Handle h, const char* s, int32_t, int32_t, int32_t), "elibExecuteJavaScriptEx " + num(h) + " " + quoted(s), )
LOGGED(elibGetRequestMethod, int32_t, (Handle h, char*, int32_t), "elibGetRequestMethod " + num(h), 0)
LOGGED(elibGetRequestRefererUrl, int32_t, (Handle h, char*, int32_t), "elibGetRequestRefererUrl " + num(h), 0)
LOGGED(elibGetRequestResourceType, int32_t, (Handle h), "elibGetRequestResourceType " + num(h), 0)
LOGGED(elibGetRequestHeader, int32_t, (Handle h, char*, int32_t), "elibGetRequestHeader " + num(h), 0)
LOGGED(elibSetRequestHeader, void, (Handle h, const char*, const char*), "elibSetRequestHeader " + num(h), )
LOGGED(elibGetRequestPostData, int32_t, (Handle h, unsigned char*, int32_t), "elibGetRequestPostData " + num(h), 0)
LOGGED(elibSetRequestReferer, void, (Handle h, const char*), "elibSetRequestReferer " + num(h), )
LOGGED(elibSetRequestAddress, void, (Handle h, const char*), "elibSetRequestAddress " + num(h), )
LOGGED(elibSetRequestPostData, void, (Handle h, const unsigned char*, int32_t n), "elibSetRequestPostData " + num(h) + " " + num(n), )
#undef LOGGED
#undef H

// --- requests made by the program, and script results as library strings ---

namespace {
std::map<intptr_t, std::string> strings;
intptr_t nextString = 5000;
}  // namespace

// A request exists when its first text is not empty.
EXPORT Handle ELIB_CALL elibCreateRequest(const char* a, const char*, const char*, const char*, const unsigned char*) {
  Handle h = a && *a ? newHandle() : 0;
  logLine("elibCreateRequest " + quoted(a) + " -> " + num(h));
  return h;
}

// Kind 0 answers the script's length; kind 1 a library string holding the script, except
// that the script "empty" gives an empty string. An empty script fails.
EXPORT intptr_t ELIB_CALL elibExecuteJavaScriptEx2(Handle h, const char* script, int32_t kind) {
  logLine("elibExecuteJavaScriptEx2 " + num(h) + " " + quoted(script) + " " + num(kind));
  std::string text = script ? script : "";
  if (text.empty()) return 0;
  if (kind == 0) return intptr_t(text.size());
  intptr_t id = nextString++;
  strings[id] = text == "empty" ? "" : text;
  return id;
}

EXPORT int32_t ELIB_CALL elibGetString(intptr_t id, char* buffer, int32_t capacity) {
  logLine("elibGetString " + num(id) + " " + num(capacity));
  auto s = strings.find(id);
  if (s == strings.end()) return 0;
  if (!buffer || capacity <= 0) return int32_t(s->second.size());
  size_t n = std::min(s->second.size(), size_t(capacity));
  std::memcpy(buffer, s->second.data(), n);
  buffer[n] = '\0';
  return int32_t(n);
}

EXPORT void ELIB_CALL elibFreeString(intptr_t id) {
  logLine("elibFreeString " + num(id));
  strings.erase(id);
}
