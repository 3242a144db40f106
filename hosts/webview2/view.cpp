// WebView2 host library, part 2: the view. elibCreateBrowser makes a window of ours in the
// program's window (the browser's window handle to the program, and the drop target's home),
// then starts the runtime: the environment and then the controller complete later, through
// the main thread's message loop. Until the view exists, an address to load and scripts to
// run wait for it; other calls are answered as with no browser. Navigations and new-window
// requests go to operation 3 of the program's handler; the page's functions reach the program
// through the host object (host_object.cpp) and a script added at document creation. Then
// come the exports that act on a browser or a frame.
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "webview2_host.h"

namespace wv2host {
namespace {

constexpr UINT runWaitingMessage = WM_APP + 1;  // to our window: run what waited for a call to end
constexpr UINT processFailedMessage = WM_APP + 2;
constexpr UINT cannotShowMessage = WM_APP + 3;  // told from our loop, never inside a runtime's callback
constexpr const wchar_t* windowClass = L"VantrellWebView2Host";
constexpr DWORD browserExitWaitMs = 5000;

struct View {
  HWND window = nullptr;  // ours, in the program's window
  HWND parent = nullptr;
  Handle browser = 0, frame = 0;
  com::Ptr<ICoreWebView2Environment> environment;
  com::Ptr<ICoreWebView2Controller> controller;
  com::Ptr<ICoreWebView2> webview;
  std::wstring address;               // what the view shows or is to show
  std::vector<std::wstring> scripts;  // to run once the page is there and no call is running
  std::vector<std::string> drops;     // dropped files' addresses, to navigate to after the drop
  std::set<std::string> ownPages;     // file: addresses operation 3 let through, without fragment
  bool loading = false, loaded = false;
  bool scriptAdded = false;  // the binding script is in place: the page may load
  UINT32 browserProcess = 0;
  std::string cannotShowReason;
  int callDepth = 0;
  int failures = 0;  // processes that ended under the view
};
View view;

std::string withoutFragment(std::string address) {
  const size_t hash = address.find('#');
  if (hash != std::string::npos) address.resize(hash);
  return address;
}

bool isFileAddress(const std::string& address) {
  return address.size() >= 5 &&
         CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, address.c_str(), 5, "file:", 5) == CSTR_EQUAL;
}

// Defines each registered function in the page over the host object's synchronous proxy.
// The system's app mode, for the page to follow (look.js): "dark", "light", or "" where
// Windows says nothing (before Windows 10's dark mode).
std::string systemLook() {
  DWORD light = 0, size = sizeof light;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS)
    return "";
  return light ? "light" : "dark";
}

std::wstring bindingScript() {
  // The top document only: frames get no host objects.
  std::string s =
      "(function(){if(window!==window.top)return;var o;"
      "try{var w=window.chrome&&window.chrome.webview;o=w&&w.hostObjects&&w.hostObjects.sync&&w.hostObjects.sync.vantrell;}"
      "catch(e){}if(!o)return;"
      "function bind(n){window[n]=function(text){return o.invokePageFunction(n,String(text));};}";
  for (const std::string& name : functionNames()) s += "bind(" + jsString(systemToUtf8(name)) + ");";
  std::string look = systemLook();
  if (!look.empty()) s += "window.vantrellSystemLook=" + jsString(look) + ";";
  return com::widen(s + "})();");
}

void post(UINT message, WPARAM w = 0) {
  if (view.window) PostMessageW(view.window, message, w, 0);
}

// What waited: dropped files become navigations (operation 3 decides on them as on any
// other), then scripts run in the page. Never inside a page call.
void runWaiting() {
  if (view.callDepth > 0 || !view.webview) return;
  std::vector<std::string> drops;
  drops.swap(view.drops);
  for (auto& address : drops) view.webview->Navigate(com::widen(address).c_str());
  if (!view.loaded) return;
  std::vector<std::wstring> scripts;
  scripts.swap(view.scripts);
  for (auto& script : scripts) view.webview->ExecuteScript(script.c_str(), nullptr);
}

void fitToWindow() {
  if (!view.controller) return;
  RECT r = {};
  GetClientRect(view.window, &r);
  view.controller->put_Bounds(r);
}

HRESULT onNavigationStarting(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
  if (!args) return S_OK;
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = com::takeText(uri);
  BOOL user = FALSE, redirect = FALSE;
  args->get_IsUserInitiated(&user);
  args->get_IsRedirected(&redirect);
  const bool cancelled = navigationCancelled(view.browser, view.frame, address, user, redirect);
  logLine("navigation \"" + address + (cancelled ? "\" cancelled" : "\" allowed"));
  if (cancelled) return args->put_Cancel(TRUE);
  if (isFileAddress(address)) view.ownPages.insert(withoutFragment(address));
  view.loading = true;
  return S_OK;
}

HRESULT onNewWindowRequested(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return S_OK;
  LPWSTR uri = nullptr;
  args->get_Uri(&uri);
  const std::string address = com::takeText(uri);
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  const bool cancelled = navigationCancelled(view.browser, view.frame, address, user, false);
  logLine("new window \"" + address + (cancelled ? "\" cancelled" : "\" allowed"));
  // Never a window of the runtime's own: its navigations would pass no filter and it would
  // have no way into the program. What the program lets through opens in the view.
  args->put_Handled(TRUE);
  if (!cancelled && view.webview) view.webview->Navigate(com::widen(address).c_str());
  return S_OK;
}

HRESULT onNavigationCompleted(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
  view.loading = false;
  view.loaded = true;
  runWaiting();
  return S_OK;
}

HRESULT onProcessFailed(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
  if (args) args->get_ProcessFailedKind(&kind);
  logLine("process failed " + num(kind));
  // The page's own processes ended; helper processes (GPU, utilities) come back by themselves,
  // and an unresponsive page is told again every few seconds until it answers (a long page
  // call makes it so): neither is a crash.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED ||
      kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED)
    post(processFailedMessage, WPARAM(kind));
  return S_OK;
}

void startEnvironment();

// The page's process ended: the user is told, and the page shown again once per run. A browser
// process that ended takes the whole view with it, so the view is made anew.
void afterProcessFailed(int kind) {
  static bool telling = false;
  if (telling) return;  // one at a time: the dialog's own loop may bring the next
  if (view.callDepth > 0) return post(processFailedMessage, WPARAM(kind));
  const bool reload = ++view.failures == 1;
  telling = true;
  tellPageEnded(view.parent, reload);
  telling = false;
  logLine(reload ? "page reloaded" : "page not reloaded");
  if (!reload) return;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    if (view.controller) view.controller->Close();
    view.webview.reset();
    view.controller.reset();
    view.environment.reset();
    view.loaded = false;
    view.scriptAdded = false;
    startEnvironment();
  } else if (view.webview) {
    view.webview->Reload();
  }
}

template <class I, class A, class B>
void subscribe(HRESULT (STDMETHODCALLTYPE ICoreWebView2::*add)(I*, EventRegistrationToken*), HRESULT (*f)(A, B)) {
  com::Ptr<I> h = com::handler<I, A, B>(f);
  EventRegistrationToken token = {};
  (view.webview.get()->*add)(h.get(), &token);
}

// The runtime could not be had: the user is told from our own loop (never inside one of the
// runtime's callbacks, where a modal box is not supported), and the program ends.
void cannotShow(const std::string& reason) {
  if (view.cannotShowReason.empty()) view.cannotShowReason = reason;
  post(cannotShowMessage);
}

// Once the binding script is in place the page may load, and what waited may run.
HRESULT onScriptAdded(HRESULT hr, LPCWSTR) {
  if (FAILED(hr)) logLine("the page's functions were not bound: " + num(hr));
  view.scriptAdded = true;
  if (view.webview && !view.address.empty()) view.webview->Navigate(view.address.c_str());
  runWaiting();
  return S_OK;
}

HRESULT onController(HRESULT hr, ICoreWebView2Controller* controller) {
  if (FAILED(hr) || !controller) {
    cannotShow("the view was not created: " + num(hr));
    return S_OK;
  }
  view.controller = com::Ptr<ICoreWebView2Controller>::copy(controller);
  controller->get_CoreWebView2(view.webview.put());
  if (!view.webview) {
    cannotShow("the view has no browser");
    return S_OK;
  }
  com::Ptr<ICoreWebView2Settings> settings;
  view.webview->get_Settings(settings.put());
  if (settings) {
    settings->put_IsScriptEnabled(TRUE);
    settings->put_AreHostObjectsAllowed(TRUE);
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_AreDefaultContextMenusEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    if (auto keys = settings.as<ICoreWebView2Settings3>()) keys->put_AreBrowserAcceleratorKeysEnabled(FALSE);
  }
  // The program is per-monitor DPI aware: bounds are the window's physical pixels, and the
  // page is zoomed to the monitor's scale, following a move to another (the runtime's
  // defaults, set here so that no later default can change them).
  if (auto scale = view.controller.as<ICoreWebView2Controller3>()) {
    scale->put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE_USE_RAW_PIXELS);
    scale->put_ShouldDetectMonitorScaleChanges(TRUE);
  }
  // Dropped files are ours (drop_target.cpp), not the browser's.
  if (auto drops = view.controller.as<ICoreWebView2Controller4>()) drops->put_AllowExternalDrop(FALSE);

  com::Ptr<IDispatch> object = makeHostObject();
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object.get();
  view.webview->AddHostObjectToScript(L"vantrell", &v);
  auto added = com::handler<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
      onScriptAdded);
  view.webview->AddScriptToExecuteOnDocumentCreated(bindingScript().c_str(), added.get());
  subscribe(&ICoreWebView2::add_NavigationStarting, onNavigationStarting);
  subscribe(&ICoreWebView2::add_NewWindowRequested, onNewWindowRequested);
  subscribe(&ICoreWebView2::add_NavigationCompleted, onNavigationCompleted);
  subscribe(&ICoreWebView2::add_ProcessFailed, onProcessFailed);

  fitToWindow();
  view.controller->put_IsVisible(TRUE);
  takeDrops(view.window);  // the windows WebView2 has just put in ours
  view.webview->get_BrowserProcessId(&view.browserProcess);
  logLine("view created");
  return S_OK;
}

HRESULT onEnvironment(HRESULT hr, ICoreWebView2Environment* environment) {
  if (FAILED(hr) || !environment) {
    cannotShow("the runtime did not start: " + num(hr));
    return S_OK;
  }
  view.environment = com::Ptr<ICoreWebView2Environment>::copy(environment);
  auto done =
      com::handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>(
          onController);
  hr = environment->CreateCoreWebView2Controller(view.window, done.get());
  if (FAILED(hr)) cannotShow("the view could not be asked for: " + num(hr));
  return S_OK;
}

void startEnvironment() {
  const Runtime runtime = findRuntime();
  if (!runtime.create) return cannotShow(runtime.problem);
  logLine("runtime \"" + com::narrow(runtime.folder) + "\"");
  auto options = makeOptions(browserArguments(), com::widen(language()));
  auto done =
      com::handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>(
          onEnvironment);
  const std::wstring& data = dataFolder();
  const HRESULT hr = runtime.create(true, 0, data.empty() ? nullptr : data.c_str(), options.get(), done.get());
  if (FAILED(hr)) cannotShow("the runtime refused to start: " + num(hr));
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_SIZE:
      fitToWindow();
      return 0;
    case WM_SETFOCUS:
      if (view.controller) view.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
      return 0;
    case runWaitingMessage:
      runWaiting();
      return 0;
    case processFailedMessage:
      afterProcessFailed(int(w));
      return 0;
    case cannotShowMessage:
      if (!view.cannotShowReason.empty()) cannotShowPage(view.parent, view.cannotShowReason);
      view.cannotShowReason.clear();
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

HWND makeWindow(HWND parent) {
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registered) {
    WNDCLASSW c = {};
    c.lpfnWndProc = windowProc;
    c.hInstance = instance;
    c.lpszClassName = windowClass;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    registered = RegisterClassW(&c) != 0;
  }
  RECT r = {};
  GetClientRect(parent, &r);
  HWND window = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                r.right, r.bottom, parent, nullptr, instance, nullptr);
  // Above the splash the program shows meanwhile.
  if (window) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return window;
}

// The view behind a browser or frame handle, or null while it is not there.
ICoreWebView2* webviewOf(Handle h, int32_t classId) { return object(h, classId) ? view.webview.get() : nullptr; }

// Runs a script in the page: at once when the page is there and no page call is running,
// else once both are so.
void runScript(Handle frame, const char* script) {
  if (!script || !object(frame, host::FrameClass)) return;
  view.scripts.push_back(com::widen(script, CP_ACP));
  if (view.callDepth == 0) runWaiting();
}

// Waits (up to browserExitWaitMs) for the browser's process to end, so that its data folder
// is free when the program ends.
void waitForExit(UINT32 processId) {
  HANDLE process = processId ? OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr;
  if (!process) return;
  const DWORD until = GetTickCount() + browserExitWaitMs;
  for (;;) {
    const DWORD now = GetTickCount();
    if (int32_t(until - now) <= 0) break;
    DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, until - now, QS_ALLINPUT);
    if (r != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    bool quit = false;
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));  // the program's loop still has to see it
        quit = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (quit) break;
  }
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  logLine(ended ? "browser process ended" : "browser process still running");
}

}  // namespace

HRESULT callFromPage(const std::wstring& name, const std::wstring& text, std::wstring& result) {
  std::string source;
  if (view.webview) {
    LPWSTR uri = nullptr;
    view.webview->get_Source(&uri);
    source = withoutFragment(com::takeText(uri));
  }
  if (!view.ownPages.count(source)) {
    logLine("page call refused from \"" + source + "\"");
    return E_ACCESSDENIED;
  }
  ++view.callDepth;
  const std::string answer = pageCall(com::narrow(name, CP_ACP), com::narrow(text, CP_ACP));
  --view.callDepth;
  result = com::widen(answer, CP_ACP);
  if (view.callDepth == 0 && (!view.scripts.empty() || !view.drops.empty())) post(runWaitingMessage);
  return S_OK;
}

void onDroppedFile(const std::string& address) {
  logLine("drop \"" + address + "\"");
  view.drops.push_back(address);
  post(runWaitingMessage);
}

}  // namespace wv2host

using namespace wv2host;

// --- the view ---

EXPORT int32_t ELIB_CALL elibCreateBrowser(const char* url, WindowHandle parent, int32_t, int32_t, int32_t, int32_t,
                                           int32_t width, int32_t height) {
  logLine("elibCreateBrowser " + quoted(url) + " " + num(width) + " " + num(height));
  auto* window = reinterpret_cast<HWND>(parent);
  if (!window || !IsWindow(window) || view.window) return 0;
  raiseCommandLineOnce();  // in case the classes were registered after elibBasisInterface
  view.parent = window;
  view.window = makeWindow(window);
  if (!view.window) return 0;
  Object b, f;
  b.classId = host::BrowserClass;
  b.view = view.window;
  f.classId = host::FrameClass;
  f.view = view.window;
  view.browser = newObject(std::move(b));
  view.frame = newObject(std::move(f));
  raiseBrowserCreated(view.browser);
  view.address = com::widen(url ? url : "");  // the address arrives as UTF-8
  // Drop targets need OLE on this thread, not COM alone; the program started COM as a single
  // apartment, which OLE keeps.
  OleInitialize(nullptr);
  takeDrops(view.window);
  startEnvironment();
  return 1;
}

EXPORT void ELIB_CALL elibNotifyMoveOrResizeStarted(int32_t, int32_t, int32_t width, int32_t height) {
  logLine("elibNotifyMoveOrResizeStarted " + num(width) + " " + num(height));
  if (view.window) MoveWindow(view.window, 0, 0, width, height, TRUE);
  // Popups of the page (a select's list, an input method's window) follow the window.
  if (view.controller) view.controller->NotifyParentWindowPositionChanged();
}

// The view is closed and the browser's processes are let end before the program goes on to
// end, so that the data folder is theirs no longer.
EXPORT void ELIB_CALL elibQuit() {
  logLine("elibQuit");
  UINT32 processId = view.browserProcess;
  if (view.webview) view.webview->get_BrowserProcessId(&processId);
  if (view.controller) view.controller->Close();
  view.webview.reset();
  view.controller.reset();
  view.environment.reset();
  waitForExit(processId);
  logLine("elibQuit done");
}

EXPORT void ELIB_CALL elibGetBrowserObject(WindowHandle window, void* browserWrapper) {
  logLine("elibGetBrowserObject " + num(window != 0));
  if (window && reinterpret_cast<HWND>(window) == view.window) fill(browserWrapper, view.browser);
}

// --- browser ---

EXPORT WindowHandle ELIB_CALL elibGetWindowHandle(Handle h) {
  logLine("elibGetWindowHandle " + num(h));
  const Object* o = object(h, host::BrowserClass);
  return o ? reinterpret_cast<WindowHandle>(o->view) : 0;
}

EXPORT int32_t ELIB_CALL elibCanGoBack(Handle h) {
  logLine("elibCanGoBack " + num(h));
  BOOL can = FALSE;
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->get_CanGoBack(&can);
  return can ? 1 : 0;
}

EXPORT void ELIB_CALL elibGoBack(Handle h) {
  logLine("elibGoBack " + num(h));
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->GoBack();
}

EXPORT int32_t ELIB_CALL elibCanGoForward(Handle h) {
  logLine("elibCanGoForward " + num(h));
  BOOL can = FALSE;
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->get_CanGoForward(&can);
  return can ? 1 : 0;
}

EXPORT void ELIB_CALL elibGoForward(Handle h) {
  logLine("elibGoForward " + num(h));
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->GoForward();
}

EXPORT int32_t ELIB_CALL elibIsLoading(Handle h) {
  logLine("elibIsLoading " + num(h));
  return webviewOf(h, host::BrowserClass) && view.loading ? 1 : 0;
}

EXPORT void ELIB_CALL elibReload(Handle h) {
  logLine("elibReload " + num(h));
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->Reload();
}

EXPORT void ELIB_CALL elibReloadIgnoreCache(Handle h) {
  logLine("elibReloadIgnoreCache " + num(h));
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->Reload();
}

EXPORT void ELIB_CALL elibStopLoad(Handle h) {
  logLine("elibStopLoad " + num(h));
  if (ICoreWebView2* w = webviewOf(h, host::BrowserClass)) w->Stop();
}

EXPORT int32_t ELIB_CALL elibHasDocument(Handle h) {
  logLine("elibHasDocument " + num(h));
  return webviewOf(h, host::BrowserClass) && view.loaded ? 1 : 0;
}

// Only the main frame is exposed: the page is one document.
EXPORT void ELIB_CALL elibGetMainFrame(Handle h, void* frameWrapper) {
  logLine("elibGetMainFrame " + num(h));
  if (object(h, host::BrowserClass)) fill(frameWrapper, view.frame);
}

EXPORT void ELIB_CALL elibGetFrame(Handle h, const char* name, void* frameWrapper) {
  logLine("elibGetFrame " + num(h) + " " + quoted(name));
  if (object(h, host::BrowserClass) && (!name || !*name)) fill(frameWrapper, view.frame);
}

EXPORT void ELIB_CALL elibGetFrameIndex(Handle h, int32_t index, void* frameWrapper) {
  logLine("elibGetFrameIndex " + num(h) + " " + num(index));
  if (object(h, host::BrowserClass) && index == 0) fill(frameWrapper, view.frame);
}

EXPORT int32_t ELIB_CALL elibGetFrameCount(Handle h) {
  logLine("elibGetFrameCount " + num(h));
  return object(h, host::BrowserClass) ? 1 : 0;
}

EXPORT void ELIB_CALL elibCloseBrowser(Handle h) {
  logLine("elibCloseBrowser " + num(h));
  if (object(h, host::BrowserClass) && view.controller) view.controller->Close();
}

// The program counts zoom in levels; each level is a factor of 1.2.
EXPORT double ELIB_CALL elibGetZoomLevel(Handle h) {
  logLine("elibGetZoomLevel " + num(h));
  double factor = 1.0;
  if (object(h, host::BrowserClass) && view.controller) view.controller->get_ZoomFactor(&factor);
  return factor > 0 ? std::log(factor) / std::log(1.2) : 0.0;
}

EXPORT void ELIB_CALL elibSetZoomLevel(Handle h, double level) {
  logLine("elibSetZoomLevel " + num(h));
  if (object(h, host::BrowserClass) && view.controller) view.controller->put_ZoomFactor(std::pow(1.2, level));
}

// Developer tools are off until the program asks for them.
EXPORT void ELIB_CALL elibOpenDevTools(Handle h, int32_t, int32_t) {
  logLine("elibOpenDevTools " + num(h));
  ICoreWebView2* w = webviewOf(h, host::BrowserClass);
  if (!w) return;
  com::Ptr<ICoreWebView2Settings> settings;
  w->get_Settings(settings.put());
  if (settings) settings->put_AreDevToolsEnabled(TRUE);
  w->OpenDevToolsWindow();
}

// --- frame ---

EXPORT void ELIB_CALL elibExecuteJavaScript(Handle h, const char* script) {
  logLine("elibExecuteJavaScript " + num(h));
  runScript(h, script);
}

EXPORT void ELIB_CALL elibExecuteJavaScriptEx(Handle h, const char* script, int32_t, int32_t, int32_t) {
  logLine("elibExecuteJavaScriptEx " + num(h));
  runScript(h, script);
}

EXPORT void ELIB_CALL elibLoadURL(Handle h, const char* url) {
  logLine("elibLoadURL " + num(h) + " " + quoted(url));
  if (!url || !object(h, host::FrameClass)) return;
  view.address = com::widen(url);
  if (view.webview && view.scriptAdded) view.webview->Navigate(view.address.c_str());
}

// Loads markup `html`; WebView2 shows it under an address of its own.
EXPORT void ELIB_CALL elibLoadString(Handle h, const char* html, const char* url) {
  logLine("elibLoadString " + num(h) + " " + quoted(url));
  if (ICoreWebView2* w = webviewOf(h, host::FrameClass); w && html) w->NavigateToString(com::widen(html).c_str());
}

EXPORT int32_t ELIB_CALL elibIsMain(Handle h) {
  logLine("elibIsMain " + num(h));
  return object(h, host::FrameClass) ? 1 : 0;
}

EXPORT int32_t ELIB_CALL elibGetURL(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetURL " + num(h) + " " + num(capacity));
  std::string address;
  if (ICoreWebView2* w = webviewOf(h, host::FrameClass)) {
    LPWSTR uri = nullptr;
    w->get_Source(&uri);
    address = com::takeText(uri);
  }
  return host::writeText(address, buffer, capacity);
}
