// Shared state of the WebView2 host library (win32, and the win64 test build). The handle
// table, the raising of the program's event operations and the exports that need no browser
// are ../common/host_objects.cpp. Here: webview2_host.cpp, start-up and what the host tells
// the user; loader.cpp, the installed runtime; view.cpp, the view and the exports that act on
// it; host_object.cpp, the page's way into the program; drop_target.cpp, dropped files.
// Everything runs on the program's main thread: WebView2 completes and raises its events
// through that thread's message loop.
#pragma once
#include <windows.h>

#include <string>

#include "../common/host_common.h"
#include "../common/host_objects.h"
#include "com.h"
#include "webview2_api.h"

namespace wv2host {

using namespace hostlib;  // the host's shared handle table and event raising

// --- webview2_host.cpp ---

// From the settings record: the browser's data folder (absolute) and the page's language.
const std::wstring& dataFolder();
const std::string& language();
// The browser's arguments: the switches the program appended to the command line.
std::wstring browserArguments();

// Tells the user that the page cannot be shown without the runtime, then ends the program's
// message loop with a non-zero exit code. Once per run.
void cannotShowPage(HWND owner, const std::string& reason);
// Tells the user that the page's process ended; `reloading` says whether it is shown again.
void tellPageEnded(HWND owner, bool reloading);

// --- loader.cpp ---

using CreateEnvironmentFn = HRESULT(STDMETHODCALLTYPE*)(bool checkRunningInstance, int runtimeType,
                                                        PCWSTR userDataFolder, IUnknown* options,
                                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);

// The installed runtime: its creation function, or why there is none (for the log).
struct Runtime {
  CreateEnvironmentFn create = nullptr;
  std::wstring folder;  // the runtime's folder as the registry names it
  std::string problem;  // empty when found
};
Runtime findRuntime();

// Options for the environment: the browser's arguments and the language.
com::Ptr<ICoreWebView2EnvironmentOptions> makeOptions(const std::wstring& arguments, const std::wstring& language);

// --- view.cpp ---

// A page call from the host object: the program's page function `name` with `text`. Fails
// with E_ACCESSDENIED when the view shows a page other than the program's own.
HRESULT callFromPage(const std::wstring& name, const std::wstring& text, std::wstring& result);
// A file dropped on the view, as its address; handed to the program once the drop is over.
void onDroppedFile(const std::string& address);

// --- host_object.cpp, drop_target.cpp ---

com::Ptr<IDispatch> makeHostObject();
// Takes drops on the window and its children, in place of whatever drop target they had.
void takeDrops(HWND window);

}  // namespace wv2host
