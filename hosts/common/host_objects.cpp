// The handle table with reference counts and the raising of the program's event operations,
// then the exports every host over a real browser answers alike, in groups: references, the
// command line, requests, script results.
#include "host_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

using host::Handle;

namespace hostlib {
namespace {

std::map<Handle, Object> objects;
Handle lastHandle = 0;

// Operation `n` of the program's handler (../common keeps the handler).
template <class F>
F operation(int n) {
  return host::eventOperation<F>(eventHandler(), n);
}

Handle commandLineHandle = 0;

Handle nextHandle() {
  // Skip 0 (no object) and any id still in use after a wrap-around.
  do {
    lastHandle = lastHandle == INT32_MAX ? 1 : lastHandle + 1;
  } while (objects.count(lastHandle) || isPageCall(lastHandle));
  return lastHandle;
}

std::string stripDashes(const char* name) {
  std::string s = name ? name : "";
  s.erase(0, s.find_first_not_of('-'));
  return s;
}

}  // namespace

// --- shared helpers ---

Handle newObjectHandle() { return nextHandle(); }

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

Wrapper wrapper(int32_t classId, Handle h) { return classTables().object(classId, h); }

void fill(void* target, Handle h) {
  if (!target || !h) return;
  static_cast<Wrapper*>(target)->handle = h;
  addRef(h);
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

const std::vector<std::pair<std::string, std::string>>& switches() {
  static const std::vector<std::pair<std::string, std::string>> none;
  const Object* o = object(commandLine(), host::CommandLineClass);
  return o ? o->switches : none;
}

// Each raise hands the program an object of its own reference, dropped when the operation
// returns; a wrapper the program copies takes its own reference through elibAddRef.
void raiseCommandLineOnce() {
  static bool raised = false;
  auto op = operation<host::CommandLineOp>(host::CommandLineOperation);
  Wrapper w = wrapper(host::CommandLineClass, commandLine());
  if (raised || !op || !w.table) return;
  raised = true;
  addRef(w.handle);
  op(eventHandler(), &w);
  release(w.handle);
}

int32_t raiseBeforeNavigation(Handle browser, Handle frame, Handle request, bool userGesture, bool redirect) {
  auto op = operation<host::BeforeNavigationOp>(host::BeforeNavigationOperation);
  Wrapper b = wrapper(host::BrowserClass, browser);
  Wrapper f = wrapper(host::FrameClass, frame);
  Wrapper r = wrapper(host::RequestClass, request);
  if (!op || !r.table) return 0;
  addRef(browser);
  addRef(frame);
  int32_t verdict =
      op(eventHandler(), b.table ? intptr_t(&b) : 0, f.table ? intptr_t(&f) : 0, &r, userGesture, redirect);
  release(frame);
  release(browser);
  return verdict;
}

bool navigationCancelled(Handle browser, Handle frame, const std::string& url, bool userGesture, bool redirect) {
  Object o;
  o.classId = host::RequestClass;
  o.url = url;
  o.method = "GET";
  Handle r = newObject(std::move(o));
  const bool cancelled = raiseBeforeNavigation(browser, frame, r, userGesture, redirect) == 1;
  release(r);
  return cancelled;
}

void raiseBrowserCreated(Handle h) {
  auto op = operation<host::BrowserCreatedOp>(host::BrowserCreatedOperation);
  Wrapper w = wrapper(host::BrowserClass, h);
  if (!op || !w.table) return;
  addRef(h);
  op(eventHandler(), &w);
  release(h);
}

}  // namespace hostlib

host::Handle newHandle() { return hostlib::newObjectHandle(); }

using namespace hostlib;

// --- references (classes and the version: ../common) ---

EXPORT void ELIB_CALL elibAddRef(Handle h, int32_t classId) {
  logLine("elibAddRef " + num(h) + " " + num(classId));
  if (object(h, classId)) addRef(h);
}

EXPORT void ELIB_CALL elibRelease(Handle h, int32_t classId) {
  logLine("elibRelease " + num(h) + " " + num(classId));
  if (object(h, classId)) release(h);
}

// --- the command line: switches are recorded; webkit_view.cpp maps the ones WebKit knows ---

EXPORT int32_t ELIB_CALL elibGetCmdString(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetCmdString " + num(h) + " " + num(capacity));
  Object* o = object(h, host::CommandLineClass);
  if (!o) return 0;
  std::string text;
  for (auto& [name, value] : o->switches)
    text += (text.empty() ? "--" : " --") + name + (value.empty() ? "" : "=" + value);
  return host::writeText(text, buffer, capacity);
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
  return host::writeText(value, buffer, capacity);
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
  return o ? host::writeText(o->url, buffer, capacity) : 0;
}

EXPORT int32_t ELIB_CALL elibGetRequestMethod(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestMethod " + num(h) + " " + num(capacity));
  Object* o = object(h, host::RequestClass);
  return o ? host::writeText(o->method, buffer, capacity) : 0;
}

EXPORT int32_t ELIB_CALL elibGetRequestRefererUrl(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestRefererUrl " + num(h) + " " + num(capacity));
  Object* o = object(h, host::RequestClass);
  return o ? host::writeText(o->referer, buffer, capacity) : 0;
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

// --- what no host of ours offers: printing, synthetic mouse input, frame names ---

EXPORT void ELIB_CALL elibPrint(Handle h) { logLine("elibPrint " + num(h)); }
EXPORT void ELIB_CALL elibMoveTo(Handle h, int32_t, int32_t) { logLine("elibMoveTo " + num(h)); }
EXPORT void ELIB_CALL elibLeftClick(Handle h, int32_t, int32_t, int32_t) { logLine("elibLeftClick " + num(h)); }
EXPORT void ELIB_CALL elibRightClick(Handle h, int32_t, int32_t, int32_t) { logLine("elibRightClick " + num(h)); }
EXPORT void ELIB_CALL elibLeftDown(Handle h, int32_t, int32_t) { logLine("elibLeftDown " + num(h)); }
EXPORT void ELIB_CALL elibLeftUp(Handle h, int32_t, int32_t) { logLine("elibLeftUp " + num(h)); }
EXPORT void ELIB_CALL elibRightDown(Handle h, int32_t, int32_t) { logLine("elibRightDown " + num(h)); }
EXPORT void ELIB_CALL elibRightUp(Handle h, int32_t, int32_t) { logLine("elibRightUp " + num(h)); }

EXPORT int32_t ELIB_CALL elibGetName(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetName " + num(h) + " " + num(capacity));
  return host::writeText("", buffer, capacity);
}

// Source and text would come back through visitors the program does not pass; commands and
// requests made by the program are not supported.
EXPORT void ELIB_CALL elibExecuteCmd(Handle h, int32_t command) { logLine("elibExecuteCmd " + num(h)); }
EXPORT void ELIB_CALL elibViewSource(Handle h) { logLine("elibViewSource " + num(h)); }
EXPORT void ELIB_CALL elibGetSource(Handle h, int32_t, int32_t) { logLine("elibGetSource " + num(h)); }
EXPORT void ELIB_CALL elibGetText(Handle h, int32_t, int32_t) { logLine("elibGetText " + num(h)); }
EXPORT void ELIB_CALL elibLoadRequest(Handle h, intptr_t request) { logLine("elibLoadRequest " + num(h)); }
