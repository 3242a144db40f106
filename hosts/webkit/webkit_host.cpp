// WebKitGTK host library, part 1: the state every export shares and the exports that need no
// view. It holds the method tables the program registered per class, the handle table with
// reference counts, the program's event handler and the page-call records, then the exports
// in groups: classes and references, start-up, page-call arguments and results, the command
// line, requests, script results. The view side lives in webkit_view.cpp.
#include "webkit_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <glib.h>

using host::Handle;

namespace wk {
namespace {

std::map<int32_t, const void* const*> classTables;  // class id -> the program's table
std::map<Handle, Object> objects;
Handle lastHandle = 0;

// The program's handler: an object whose first member is its table. Entries 0 and 1 are
// destroy and copy; operation N is entry N + 1, and each takes the handler first.
void* events = nullptr;
using CommandLineOp = void(ELIB_CALL*)(void* events, Wrapper* commandLine);
using BeforeNavigationOp = int32_t(ELIB_CALL*)(void* events, intptr_t browser, intptr_t frame,
                                               Wrapper* request, intptr_t userGesture, intptr_t redirect);
using BrowserCreatedOp = void(ELIB_CALL*)(void* events, Wrapper* browser);

template <class F>
F operation(int n) {
  if (!events) return nullptr;
  const void* const* table = *static_cast<const void* const* const*>(events);
  return table ? reinterpret_cast<F>(const_cast<void*>(table[n + 1])) : nullptr;
}

// One page call: its argument and the result the program sets; one handle serves as both the
// arguments handle and the return handle.
struct PageCall {
  std::string argument;
  std::string result;
  bool resultSet = false;
};
std::map<Handle, PageCall> calls;
std::vector<std::pair<std::string, host::JsFunction>> functions;

Handle commandLineHandle = 0;
std::string dataDir, cacheDir;

Handle nextHandle() {
  // Skip 0 (no object) and any id still in use after a wrap-around.
  do {
    lastHandle = lastHandle == INT32_MAX ? 1 : lastHandle + 1;
  } while (objects.count(lastHandle) || calls.count(lastHandle));
  return lastHandle;
}

std::string absolutePath(const char* path) {
  if (!path || !*path) return {};
  g_autofree char* full = g_canonicalize_filename(path, nullptr);
  return full;
}

std::string stripDashes(const char* name) {
  std::string s = name ? name : "";
  s.erase(0, s.find_first_not_of('-'));
  return s;
}

PageCall* call(Handle h) {
  auto c = calls.find(h);
  return c == calls.end() ? nullptr : &c->second;
}

void setResult(const char* what, Handle ret, std::string value) {
  logLine(std::string(what) + " " + num(ret));
  PageCall* c = call(ret);
  if (!c) return;
  if (c->resultSet) logLine("error: return value set twice for " + num(ret));
  c->result = std::move(value);
  c->resultSet = true;
}

}  // namespace

// --- shared helpers ---

std::string num(long long n) { return std::to_string(n); }

std::string quoted(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

void logLine(const std::string& line) {
  const char* path = std::getenv("VANTRELL_TESTHOST_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

int32_t putText(const std::string& text, char* buffer, int32_t capacity) {
  if (!buffer || capacity <= 0) return int32_t(text.size());
  size_t n = std::min(text.size(), size_t(capacity));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int32_t(n);
}

Handle newObject(Object o) {
  Handle h = nextHandle();
  o.refs = 1;
  objects[h] = std::move(o);
  return h;
}

Object* object(Handle h, int32_t classId) {
  auto o = objects.find(h);
  return o == objects.end() || o->second.classId != classId ? nullptr : &o->second;
}

void addRef(Handle h) {
  auto o = objects.find(h);
  if (o != objects.end()) ++o->second.refs;
}

void release(Handle h) {
  auto o = objects.find(h);
  if (o != objects.end() && --o->second.refs <= 0) objects.erase(o);
}

Wrapper wrapper(int32_t classId, Handle h) {
  auto t = classTables.find(classId);
  return Wrapper{t == classTables.end() ? nullptr : t->second, h};
}

Handle commandLine() {
  if (!commandLineHandle) {
    Object o;
    o.classId = host::CommandLineClass;
    commandLineHandle = newObject(std::move(o));
  }
  return commandLineHandle;
}

bool hasSwitch(const Object* o, const std::string& name) {
  return o && std::any_of(o->switches.begin(), o->switches.end(), [&](auto& s) { return s.first == name; });
}

bool hasSwitch(const std::string& name) { return hasSwitch(object(commandLine(), host::CommandLineClass), name); }

// Each raise hands the program an object of its own reference, dropped when the operation
// returns; a wrapper the program copies takes its own reference through elibAddRef.
void raiseCommandLineOnce() {
  static bool raised = false;
  auto op = operation<CommandLineOp>(1);
  Wrapper w = wrapper(host::CommandLineClass, commandLine());
  if (raised || !op || !w.table) return;
  raised = true;
  addRef(w.handle);
  op(events, &w);
  release(w.handle);
}

int32_t raiseBeforeNavigation(Handle browser, Handle frame, Handle request, bool userGesture, bool redirect) {
  auto op = operation<BeforeNavigationOp>(3);
  Wrapper b = wrapper(host::BrowserClass, browser);
  Wrapper f = wrapper(host::FrameClass, frame);
  Wrapper r = wrapper(host::RequestClass, request);
  if (!op || !r.table) return 0;
  addRef(browser);
  addRef(frame);
  int32_t verdict = op(events, b.table ? intptr_t(&b) : 0, f.table ? intptr_t(&f) : 0, &r, userGesture, redirect);
  release(frame);
  release(browser);
  return verdict;
}

void raiseBrowserCreated(Handle h) {
  auto op = operation<BrowserCreatedOp>(10);
  Wrapper w = wrapper(host::BrowserClass, h);
  if (!op || !w.table) return;
  addRef(h);
  op(events, &w);
  release(h);
}

std::string pageCall(const std::string& name, const std::string& argument) {
  auto f = std::find_if(functions.begin(), functions.end(), [&](auto& p) { return p.first == name; });
  if (f == functions.end()) return {};
  Handle h = nextHandle();
  calls[h] = PageCall{argument, {}, false};
  f->second(h, h);
  // The program may have run the main loop meanwhile; look the record up again.
  auto c = calls.find(h);
  if (c == calls.end()) return {};
  std::string result = std::move(c->second.result);
  calls.erase(c);
  return result;
}

std::vector<std::string> functionNames() {
  std::vector<std::string> names;
  for (auto& f : functions) names.push_back(f.first);
  return names;
}

const std::string& dataDirectory() { return dataDir; }
const std::string& cacheDirectory() { return cacheDir; }

}  // namespace wk

using namespace wk;

// --- classes and references ---

EXPORT void ELIB_CALL elibNewClass(void* prototype, int32_t classId) {
  logLine("elibNewClass " + num(classId));
  if (prototype) classTables[classId] = static_cast<Wrapper*>(prototype)->table;
}

EXPORT void ELIB_CALL elibAddRef(Handle h, int32_t classId) {
  logLine("elibAddRef " + num(h) + " " + num(classId));
  if (object(h, classId)) addRef(h);
}

EXPORT void ELIB_CALL elibRelease(Handle h, int32_t classId) {
  logLine("elibRelease " + num(h) + " " + num(classId));
  if (object(h, classId)) release(h);
}

// --- start-up ---

EXPORT int32_t ELIB_CALL elibVersion() {
  logLine("elibVersion");
  return 3;
}

// Fields 0 and 1 name the data and cache folders, relative to the working directory.
EXPORT int32_t ELIB_CALL elibBasisInterface(int32_t version, const host::Settings* settings, void* handler,
                                            int32_t zero) {
  std::string line = "elibBasisInterface " + num(version);
  for (int i = 0; i < 8; ++i) line += " " + quoted(settings ? settings->field[i] : nullptr);
  logLine(line + (handler ? " events" : " null") + " " + num(zero));
  events = handler;
  if (settings) {
    dataDir = absolutePath(settings->field[0]);
    cacheDir = absolutePath(settings->field[1]);
  }
  raiseCommandLineOnce();
  return 1;
}

EXPORT int32_t ELIB_CALL elibAddJavaScriptFunctions(const char* name, host::JsFunction function) {
  logLine("elibAddJavaScriptFunctions " + quoted(name));
  if (!name || !*name || !function) return 0;
  for (auto& f : functions)
    if (f.first == name) return f.second = function, 1;
  functions.emplace_back(name, function);
  return 1;
}

// --- page-call arguments and results ---

EXPORT int32_t ELIB_CALL elibGetJsArgc(Handle args) {
  logLine("elibGetJsArgc " + num(args));
  return call(args) ? 1 : 0;
}

EXPORT int32_t ELIB_CALL elibGetJsArgvString(Handle args, int32_t index, char* buffer, int32_t capacity) {
  logLine("elibGetJsArgvString " + num(args) + " " + num(index) + " " + num(capacity));
  PageCall* c = call(args);
  if (!c || index != 0) return 0;
  return putText(c->argument, buffer, capacity);
}

EXPORT int32_t ELIB_CALL elibGetJsArgvBool(Handle args, int32_t index) {
  logLine("elibGetJsArgvBool " + num(args) + " " + num(index));
  PageCall* c = call(args);
  if (!c || index != 0) return 0;
  return c->argument == "true" || std::atof(c->argument.c_str()) != 0.0;
}

EXPORT int32_t ELIB_CALL elibGetJsArgvInt(Handle args, int32_t index) {
  logLine("elibGetJsArgvInt " + num(args) + " " + num(index));
  PageCall* c = call(args);
  return !c || index != 0 ? 0 : std::atoi(c->argument.c_str());
}

EXPORT double ELIB_CALL elibGetJsArgvDouble(Handle args, int32_t index) {
  logLine("elibGetJsArgvDouble " + num(args) + " " + num(index));
  PageCall* c = call(args);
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

// --- the command line: switches are recorded; webkit_view.cpp maps the ones WebKit knows ---

EXPORT int32_t ELIB_CALL elibGetCmdString(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetCmdString " + num(h) + " " + num(capacity));
  Object* o = object(h, host::CommandLineClass);
  if (!o) return 0;
  std::string text;
  for (auto& [name, value] : o->switches)
    text += (text.empty() ? "--" : " --") + name + (value.empty() ? "" : "=" + value);
  return putText(text, buffer, capacity);
}

EXPORT int32_t ELIB_CALL elibHasCmdSwitchs(Handle h) {
  logLine("elibHasCmdSwitchs " + num(h));
  Object* o = object(h, host::CommandLineClass);
  return o && !o->switches.empty();
}

EXPORT int32_t ELIB_CALL elibHasCmdSwitch(Handle h, const char* name) {
  logLine("elibHasCmdSwitch " + num(h) + " " + quoted(name));
  return hasSwitch(object(h, host::CommandLineClass), stripDashes(name));
}

EXPORT int32_t ELIB_CALL elibGetCmdSwitchValue(Handle h, const char* name, char* buffer, int32_t capacity) {
  logLine("elibGetCmdSwitchValue " + num(h) + " " + quoted(name) + " " + num(capacity));
  Object* o = object(h, host::CommandLineClass);
  if (!o) return 0;
  std::string key = stripDashes(name), value;
  for (auto& s : o->switches)
    if (s.first == key) value = s.second;  // the last one appended wins
  return putText(value, buffer, capacity);
}

EXPORT void ELIB_CALL elibAddCmdAppendSwitchWithValue(Handle h, const char* name, const char* value) {
  logLine("elibAddCmdAppendSwitchWithValue " + num(h) + " " + quoted(name) + " " + quoted(value));
  Object* o = object(h, host::CommandLineClass);
  std::string key = stripDashes(name);
  if (o && !key.empty()) o->switches.emplace_back(key, value ? value : "");
}

EXPORT void ELIB_CALL elibAddCmdAppendSwitch(Handle h, const char* name) {
  logLine("elibAddCmdAppendSwitch " + num(h) + " " + quoted(name));
  Object* o = object(h, host::CommandLineClass);
  std::string key = stripDashes(name);
  if (o && !key.empty()) o->switches.emplace_back(key, "");
}

// --- requests: the host makes them for navigations; the program only reads them ---

EXPORT int32_t ELIB_CALL elibGetRequestURL(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestURL " + num(h) + " " + num(capacity));
  Object* o = object(h, host::RequestClass);
  return o ? putText(o->url, buffer, capacity) : 0;
}

EXPORT int32_t ELIB_CALL elibGetRequestMethod(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestMethod " + num(h) + " " + num(capacity));
  Object* o = object(h, host::RequestClass);
  return o ? putText(o->method, buffer, capacity) : 0;
}

EXPORT int32_t ELIB_CALL elibGetRequestRefererUrl(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestRefererUrl " + num(h) + " " + num(capacity));
  Object* o = object(h, host::RequestClass);
  return o ? putText(o->referer, buffer, capacity) : 0;
}

EXPORT int32_t ELIB_CALL elibGetRequestResourceType(Handle h) {
  logLine("elibGetRequestResourceType " + num(h));
  return 0;  // every request the host makes is a navigation
}

EXPORT int32_t ELIB_CALL elibGetRequestHeader(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestHeader " + num(h) + " " + num(capacity));
  return 0;
}

EXPORT void ELIB_CALL elibSetRequestHeader(Handle h, const char* name, const char* value) {
  logLine("elibSetRequestHeader " + num(h) + " " + quoted(name) + " " + quoted(value));
}

EXPORT int32_t ELIB_CALL elibGetRequestPostData(Handle h, unsigned char* buffer, int32_t capacity) {
  logLine("elibGetRequestPostData " + num(h) + " " + num(capacity));
  return 0;
}

// Requests made by the program would only feed elibLoadRequest, which this host does not do.
EXPORT Handle ELIB_CALL elibCreateRequest(const char* a, const char* b, const char* c, const char* d,
                                          const unsigned char* bytes) {
  logLine("elibCreateRequest " + quoted(a) + " " + quoted(b) + " " + quoted(c) + " " + quoted(d));
  return 0;
}

EXPORT void ELIB_CALL elibSetRequestReferer(Handle h, const char* referer) {
  logLine("elibSetRequestReferer " + num(h) + " " + quoted(referer));
  if (Object* o = object(h, host::RequestClass)) o->referer = referer ? referer : "";
}

EXPORT void ELIB_CALL elibSetRequestAddress(Handle h, const char* address) {
  logLine("elibSetRequestAddress " + num(h) + " " + quoted(address));
  if (Object* o = object(h, host::RequestClass)) o->url = address ? address : "";
}

EXPORT void ELIB_CALL elibSetRequestPostData(Handle h, const unsigned char* bytes, int32_t length) {
  logLine("elibSetRequestPostData " + num(h) + " " + num(length));
}

// --- script results: evaluation with a result would need a nested main loop; none is made ---

EXPORT intptr_t ELIB_CALL elibExecuteJavaScriptEx2(Handle h, const char* script, int32_t kind) {
  logLine("elibExecuteJavaScriptEx2 " + num(h) + " " + num(kind));
  return 0;
}

EXPORT int32_t ELIB_CALL elibGetString(intptr_t string, char* buffer, int32_t capacity) {
  logLine("elibGetString " + num(capacity));
  return 0;
}

EXPORT void ELIB_CALL elibFreeString(intptr_t string) { logLine("elibFreeString"); }
