// The browser host library's exports, declared once and resolved by name at run time.
//
// The library is made loadable by OpenInstaller of the Installer32 library beside the
// program, then opened from the "Cef3-Library" folder and each export looked up by name.
// The binary contract (calling convention, object layout, event operations) is host_abi.h.
// An export the library lacks resolves to a stub that does nothing and returns zero, so
// callers never check for null.
#pragma once
#include <cstdint>
#include <string>

#include "host/host_abi.h"

namespace host {

// The program's settings for elibBasisInterface: the browser's data and cache folders under
// Cef3-Library/ of the working directory (the program's folder), or of the user's data
// folder when one is given; the page's language ("zh-CN" or "en-US") that of the program's
// words. The texts stay valid until the next call.
Settings defaultSettings(const std::string& dataDirectory = {});

// X(name, result, parameters): the library's exports.
#define VANTRELL_HOST_EXPORTS(X)                                                              \
  X(elibNewClass, void, (void* wrapper, int32_t classId))                                     \
  X(elibAddRef, void, (Handle h, int32_t classId))                                            \
  X(elibRelease, void, (Handle h, int32_t classId))                                           \
  X(elibVersion, int32_t, ())                                                                 \
  X(elibBasisInterface, int32_t, (int32_t version, const Settings* settings, void* events, int32_t zero)) \
  X(elibAddJavaScriptFunctions, int32_t, (const char* name, JsFunction function))             \
  X(elibCreateBrowser, int32_t,                                                               \
    (const char* url, WindowHandle parent, int32_t, int32_t, int32_t, int32_t, int32_t width, int32_t height)) \
  X(elibNotifyMoveOrResizeStarted, void, (int32_t, int32_t, int32_t width, int32_t height))   \
  X(elibQuit, void, ())                                                                       \
  X(elibGetJsArgc, int32_t, (Handle args))                                                    \
  X(elibGetJsArgvString, int32_t, (Handle args, int32_t index, char* buffer, int32_t capacity)) \
  X(elibGetJsArgvBool, int32_t, (Handle args, int32_t index))                                 \
  X(elibGetJsArgvInt, int32_t, (Handle args, int32_t index))                                  \
  X(elibGetJsArgvDouble, double, (Handle args, int32_t index))                                \
  X(elibSetJsRetValString, void, (Handle ret, const char* text))                              \
  X(elibSetJsRetValBool, void, (Handle ret, int32_t value))                                   \
  X(elibSetJsRetValInt, void, (Handle ret, int32_t value))                                    \
  X(elibSetJsRetValDouble, void, (Handle ret, double value))                                  \
  X(elibGetBrowserObject, void, (WindowHandle window, void* browserWrapper))                  \
  X(elibGetCmdString, int32_t, (Handle h, char* buffer, int32_t capacity))                    \
  X(elibHasCmdSwitchs, int32_t, (Handle h))                                                   \
  X(elibHasCmdSwitch, int32_t, (Handle h, const char* name))                                  \
  X(elibGetCmdSwitchValue, int32_t, (Handle h, const char* name, char* buffer, int32_t capacity)) \
  X(elibAddCmdAppendSwitch, void, (Handle h, const char* name))                               \
  X(elibAddCmdAppendSwitchWithValue, void, (Handle h, const char* name, const char* value))   \
  X(elibCanGoBack, int32_t, (Handle h))                                                       \
  X(elibGoBack, void, (Handle h))                                                             \
  X(elibCanGoForward, int32_t, (Handle h))                                                    \
  X(elibGoForward, void, (Handle h))                                                          \
  X(elibIsLoading, int32_t, (Handle h))                                                       \
  X(elibReload, void, (Handle h))                                                             \
  X(elibReloadIgnoreCache, void, (Handle h))                                                  \
  X(elibStopLoad, void, (Handle h))                                                           \
  X(elibHasDocument, int32_t, (Handle h))                                                     \
  X(elibGetMainFrame, void, (Handle h, void* frameWrapper))                                   \
  X(elibGetFrame, void, (Handle h, const char* name, void* frameWrapper))                     \
  X(elibGetFrameIndex, void, (Handle h, int32_t index, void* frameWrapper))                   \
  X(elibGetFrameCount, int32_t, (Handle h))                                                   \
  X(elibCloseBrowser, void, (Handle h))                                                       \
  X(elibGetWindowHandle, WindowHandle, (Handle h))                                            \
  X(elibGetZoomLevel, double, (Handle h))                                                     \
  X(elibSetZoomLevel, void, (Handle h, double level))                                         \
  X(elibPrint, void, (Handle h))                                                              \
  X(elibMoveTo, void, (Handle h, int32_t, int32_t))                                           \
  X(elibLeftClick, void, (Handle h, int32_t, int32_t, int32_t))                               \
  X(elibRightClick, void, (Handle h, int32_t, int32_t, int32_t))                              \
  X(elibLeftDown, void, (Handle h, int32_t, int32_t))                                         \
  X(elibLeftUp, void, (Handle h, int32_t, int32_t))                                           \
  X(elibRightDown, void, (Handle h, int32_t, int32_t))                                        \
  X(elibRightUp, void, (Handle h, int32_t, int32_t))                                          \
  X(elibOpenDevTools, void, (Handle h, int32_t, int32_t))                                     \
  X(elibExecuteCmd, void, (Handle h, int32_t command))                                        \
  X(elibViewSource, void, (Handle h))                                                         \
  X(elibGetSource, void, (Handle h, int32_t, int32_t))                                        \
  X(elibGetText, void, (Handle h, int32_t, int32_t))                                          \
  X(elibLoadRequest, void, (Handle h, intptr_t request))                                      \
  X(elibLoadURL, void, (Handle h, const char* url))                                           \
  X(elibLoadString, void, (Handle h, const char*, const char*))                               \
  X(elibExecuteJavaScript, void, (Handle h, const char* script))                              \
  X(elibIsMain, int32_t, (Handle h))                                                          \
  X(elibGetName, int32_t, (Handle h, char* buffer, int32_t capacity))                         \
  X(elibGetURL, int32_t, (Handle h, char* buffer, int32_t capacity))                          \
  X(elibExecuteJavaScriptEx, void, (Handle h, const char* script, int32_t, int32_t, int32_t)) \
  X(elibGetRequestURL, int32_t, (Handle h, char* buffer, int32_t capacity))                   \
  X(elibGetRequestMethod, int32_t, (Handle h, char* buffer, int32_t capacity))                \
  X(elibGetRequestRefererUrl, int32_t, (Handle h, char* buffer, int32_t capacity))            \
  X(elibGetRequestResourceType, int32_t, (Handle h))                                          \
  X(elibGetRequestHeader, int32_t, (Handle h, char* buffer, int32_t capacity))                \
  X(elibSetRequestHeader, void, (Handle h, const char*, const char*))                         \
  X(elibGetRequestPostData, int32_t, (Handle h, unsigned char* buffer, int32_t capacity))     \
  X(elibCreateRequest, Handle, (const char*, const char*, const char*, const char*, const unsigned char* bytes)) \
  X(elibSetRequestReferer, void, (Handle h, const char* referer))                             \
  X(elibSetRequestAddress, void, (Handle h, const char* address))                             \
  X(elibSetRequestPostData, void, (Handle h, const unsigned char* bytes, int32_t length))     \
  X(elibExecuteJavaScriptEx2, intptr_t, (Handle h, const char* script, int32_t kind))         \
  X(elibGetString, int32_t, (intptr_t string, char* buffer, int32_t capacity))                \
  X(elibFreeString, void, (intptr_t string))

struct Api {
#define VANTRELL_HOST_MEMBER(name, result, params) result(ELIB_CALL* name) params;
  VANTRELL_HOST_EXPORTS(VANTRELL_HOST_MEMBER)
#undef VANTRELL_HOST_MEMBER
};

// The resolved exports; stubs until openInstaller has run.
const Api& api();

// OpenInstaller with runDirectory + "Cef3-Library" and the library's file name, then the
// exports are resolved. Runs once per process; later calls return the first result.
bool openInstaller(const std::string& runDirectory);
bool installerOpened();

}  // namespace host
