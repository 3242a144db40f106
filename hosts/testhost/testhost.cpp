// Scriptable stand-in for the browser host library.
//
// Implements every export of the library and logs each call, in order, to the file named
// by VANTRELL_TESTHOST_LOG. This file: handles, references, and the exports nothing here
// acts on. browser.cpp: the browser, its window and the event handler;
// script.cpp: the steps a test scripts; ../common: the log and the page calls.
#include "testhost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/host_api.h"

#ifdef _WIN32
#include <windows.h>
#endif

using host::Handle;

namespace {

Handle nextHandleValue = 100;

}  // namespace

Handle newHandle() { return nextHandleValue++; }

host::Object makeObject(int32_t classId, Handle handle) { return classTables().object(classId, handle); }

EXPORT void ELIB_CALL elibAddRef(Handle h, int32_t classId) {
  logLine("elibAddRef " + num(h) + " " + num(classId));
}

EXPORT void ELIB_CALL elibRelease(Handle h, int32_t classId) {
  logLine("elibRelease " + num(h) + " " + num(classId));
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
LOGGED(elibGetCmdSwitchValue, int32_t, (Handle h, const char* n, char*, int32_t),
       "elibGetCmdSwitchValue " + num(h) + " " + quoted(n), 0)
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
LOGGED(elibExecuteJavaScriptEx, void, (Handle h, const char* s, int32_t, int32_t, int32_t),
       "elibExecuteJavaScriptEx " + num(h) + " " + quoted(s), )
LOGGED(elibGetRequestMethod, int32_t, (Handle h, char*, int32_t), "elibGetRequestMethod " + num(h), 0)
LOGGED(elibGetRequestRefererUrl, int32_t, (Handle h, char*, int32_t), "elibGetRequestRefererUrl " + num(h), 0)
LOGGED(elibGetRequestResourceType, int32_t, (Handle h), "elibGetRequestResourceType " + num(h), 0)
LOGGED(elibGetRequestHeader, int32_t, (Handle h, char*, int32_t), "elibGetRequestHeader " + num(h), 0)
LOGGED(elibSetRequestHeader, void, (Handle h, const char*, const char*), "elibSetRequestHeader " + num(h), )
LOGGED(elibGetRequestPostData, int32_t, (Handle h, unsigned char*, int32_t), "elibGetRequestPostData " + num(h), 0)
LOGGED(elibSetRequestReferer, void, (Handle h, const char*), "elibSetRequestReferer " + num(h), )
LOGGED(elibSetRequestAddress, void, (Handle h, const char*), "elibSetRequestAddress " + num(h), )
LOGGED(elibSetRequestPostData, void, (Handle h, const unsigned char*, int32_t n),
       "elibSetRequestPostData " + num(h) + " " + num(n), )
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
  return host::writeText(s->second, buffer, capacity);
}

EXPORT void ELIB_CALL elibFreeString(intptr_t id) {
  logLine("elibFreeString " + num(id));
  strings.erase(id);
}
