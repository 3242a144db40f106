// A stand-in WebView2 runtime for the Windows tests: its own EmbeddedBrowserWebView.dll, which
// the test registers as the installed runtime. It implements the interfaces the host uses as
// their documentation describes them (creation completes later, through the calling thread's
// message loop; Navigate raises NavigationStarting, then NavigationCompleted unless cancelled;
// a browser process runs until the environment is let go) and logs every method called, by
// interface and name, to the file VANTRELL_TESTHOST_LOG names. Methods the host has no business
// calling log "unexpected". Once the first page has loaded it plays the steps of the file
// VANTRELL_STANDIN_SCRIPT, one a line:
//   call TEXT          the page calls $call(TEXT): invokePageFunction("$call", TEXT) as a method of
//                      the host object; logs "reply TEXT" (UTF-8) or "call refused 0xHRESULT"
//   callvalue TEXT     the same, reading the method as a property and calling the value
//   typeinfo           logs what the host object's type information says of its method
//   navigate URL       the page navigates; logs "verdict URL cancelled|allowed"
//   newwindow URL      the page asks for a new window; logs "newwindow URL handled|not handled"
//   drop P1|P2|...     files (Windows paths, UTF-8) dropped on the view's window, as CF_HDROP
//   resize W H         the program's window is resized to W x H
//   crash KIND         a process of the view fails (a COREWEBVIEW2_PROCESS_FAILED_KIND)
//   wait MS            waits
//   close              the program's window is asked to close
// VANTRELL_STANDIN_FAIL makes creation fail: "create" (the export refuses) or "environment"
// (the environment completes with an error).
#include "../../hosts/webview2/com.h"
#include "../../hosts/webview2/webview2_api.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#define EXPORT extern "C" __declspec(dllexport)

namespace {

HMODULE self = nullptr;

void log(const std::string& line) {
  const char* path = std::getenv("VANTRELL_TESTHOST_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

std::string utf8(LPCWSTR w) { return w ? com::narrow(w) : "(null)"; }

void called(const char* what) { log(std::string("called ") + what); }

HRESULT unused(const char* what) {
  log(std::string("unexpected ") + what);
  return E_NOTIMPL;
}

std::string hex(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// --- running later, from the message loop of the thread that asked ---

constexpr UINT taskMessage = WM_APP + 7;
std::vector<std::function<void()>> tasks;
HWND taskWindow = nullptr;

LRESULT CALLBACK taskProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == taskMessage || m == WM_TIMER) {
    if (m == WM_TIMER) KillTimer(w, wp);
    std::vector<std::function<void()>> now;
    now.swap(tasks);
    for (auto& t : now) t();
    return 0;
  }
  return DefWindowProcW(w, m, wp, lp);
}

// Runs `task` from the message loop, after `delayMs`.
void later(std::function<void()> task, UINT delayMs = 0) {
  if (!taskWindow) {
    WNDCLASSW c = {};
    c.lpfnWndProc = taskProc;
    c.hInstance = self;
    c.lpszClassName = L"StandInRuntimeTasks";
    RegisterClassW(&c);
    taskWindow = CreateWindowExW(0, c.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, self, nullptr);
  }
  tasks.push_back(std::move(task));
  if (delayMs)
    SetTimer(taskWindow, tasks.size(), delayMs, nullptr);
  else
    PostMessageW(taskWindow, taskMessage, 0, 0);
}

// --- the browser process: rundll32 running BrowserProcess of this library ---

HANDLE browserEnd = nullptr;
PROCESS_INFORMATION browser = {};

void startBrowserProcess() {
  wchar_t name[64];
  swprintf(name, 64, L"StandInBrowserEnd-%lu", GetCurrentProcessId());
  browserEnd = CreateEventW(nullptr, TRUE, FALSE, name);
  wchar_t system[MAX_PATH], library[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  GetModuleFileNameW(self, library, MAX_PATH);
  std::wstring line = std::wstring(L"\"") + system + L"\\rundll32.exe\" \"" + library + L"\",BrowserProcess " + name;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &browser))
    CloseHandle(browser.hThread);
  log("browser process started");
}

// --- event arguments ---

class NavigationStartingArgs final : public com::Object<ICoreWebView2NavigationStartingEventArgs> {
public:
  NavigationStartingArgs(std::wstring uri, BOOL user) : uri_(std::move(uri)), user_(user) {}
  BOOL cancel = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    called("ICoreWebView2NavigationStartingEventArgs::get_Uri");
    *uri = com::taskText(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* v) override {
    called("ICoreWebView2NavigationStartingEventArgs::get_IsUserInitiated");
    *v = user_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* v) override {
    called("ICoreWebView2NavigationStartingEventArgs::get_IsRedirected");
    *v = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* v) override {
    called("ICoreWebView2NavigationStartingEventArgs::get_Cancel");
    *v = cancel;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL v) override {
    called("ICoreWebView2NavigationStartingEventArgs::put_Cancel");
    cancel = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* v) override {
    called("ICoreWebView2NavigationStartingEventArgs::get_NavigationId");
    *v = 1;
    return S_OK;
  }
  // Not used by the host.
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders**) override {
    return unused("ICoreWebView2NavigationStartingEventArgs::get_RequestHeaders");
  }

private:
  std::wstring uri_;
  BOOL user_;
};

class NewWindowArgs final : public com::Object<ICoreWebView2NewWindowRequestedEventArgs> {
public:
  explicit NewWindowArgs(std::wstring uri) : uri_(std::move(uri)) {}
  BOOL handled = FALSE;
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    called("ICoreWebView2NewWindowRequestedEventArgs::get_Uri");
    *uri = com::taskText(uri_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL v) override {
    called("ICoreWebView2NewWindowRequestedEventArgs::put_Handled");
    handled = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* v) override {
    called("ICoreWebView2NewWindowRequestedEventArgs::get_Handled");
    *v = handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* v) override {
    called("ICoreWebView2NewWindowRequestedEventArgs::get_IsUserInitiated");
    *v = TRUE;
    return S_OK;
  }
  // Not used by the host.
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override {
    return unused("ICoreWebView2NewWindowRequestedEventArgs::put_NewWindow");
  }
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2**) override {
    return unused("ICoreWebView2NewWindowRequestedEventArgs::get_NewWindow");
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override {
    return unused("ICoreWebView2NewWindowRequestedEventArgs::GetDeferral");
  }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures**) override {
    return unused("ICoreWebView2NewWindowRequestedEventArgs::get_WindowFeatures");
  }

private:
  std::wstring uri_;
};

class ProcessFailedArgs final : public com::Object<ICoreWebView2ProcessFailedEventArgs> {
public:
  explicit ProcessFailedArgs(int kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* v) override {
    called("ICoreWebView2ProcessFailedEventArgs::get_ProcessFailedKind");
    *v = COREWEBVIEW2_PROCESS_FAILED_KIND(kind_);
    return S_OK;
  }

private:
  int kind_;
};

class NavigationCompletedArgs final : public com::Object<ICoreWebView2NavigationCompletedEventArgs> {
public:
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* v) override {
    called("ICoreWebView2NavigationCompletedEventArgs::get_IsSuccess");
    *v = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* v) override {
    called("ICoreWebView2NavigationCompletedEventArgs::get_WebErrorStatus");
    *v = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* v) override {
    called("ICoreWebView2NavigationCompletedEventArgs::get_NavigationId");
    *v = 1;
    return S_OK;
  }
};

// --- settings: every flag kept and logged as it is set ---

class Settings final : public com::Object<ICoreWebView2Settings3> {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, ICoreWebView2Settings::iid) || IsEqualIID(riid, ICoreWebView2Settings2::iid)) {
      *out = static_cast<ICoreWebView2Settings3*>(this);
      AddRef();
      return S_OK;
    }
    return com::Object<ICoreWebView2Settings3>::QueryInterface(riid, out);
  }
#define STANDIN_FLAG(name)                                                              \
  HRESULT STDMETHODCALLTYPE get_##name(BOOL* v) override {                              \
    called("ICoreWebView2Settings::get_" #name);                                        \
    *v = flags_[#name];                                                                 \
    return S_OK;                                                                        \
  }                                                                                     \
  HRESULT STDMETHODCALLTYPE put_##name(BOOL v) override {                               \
    log(std::string("called ICoreWebView2Settings::put_" #name " ") + (v ? "1" : "0")); \
    flags_[#name] = v;                                                                  \
    return S_OK;                                                                        \
  }
  STANDIN_FLAG(IsScriptEnabled)
  STANDIN_FLAG(IsWebMessageEnabled)
  STANDIN_FLAG(AreDefaultScriptDialogsEnabled)
  STANDIN_FLAG(IsStatusBarEnabled)
  STANDIN_FLAG(AreDevToolsEnabled)
  STANDIN_FLAG(AreDefaultContextMenusEnabled)
  STANDIN_FLAG(AreHostObjectsAllowed)
  STANDIN_FLAG(IsZoomControlEnabled)
  STANDIN_FLAG(IsBuiltInErrorPageEnabled)
  STANDIN_FLAG(AreBrowserAcceleratorKeysEnabled)
#undef STANDIN_FLAG
  HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR*) override { return unused("ICoreWebView2Settings2::get_UserAgent"); }
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR) override { return unused("ICoreWebView2Settings2::put_UserAgent"); }

private:
  std::map<std::string, BOOL> flags_;
};

class Environment;
class Controller;

// --- the view ---

class WebView final : public com::Object<ICoreWebView2> {
public:
  explicit WebView(Controller* controller) : controller_(controller) {}

  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** out) override {
    called("ICoreWebView2::get_Settings");
    settings_->AddRef();
    *out = settings_.get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    called("ICoreWebView2::get_Source");
    *uri = com::taskText(source_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    log("called ICoreWebView2::Navigate " + utf8(uri));
    std::wstring address = uri ? uri : L"";
    AddRef();
    later([this, address] {
      navigate(address, FALSE);
      Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR) override {
    called("ICoreWebView2::NavigateToString");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* t) override {
    called("ICoreWebView2::add_NavigationStarting");
    return keep(starting_, h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken t) override {
    called("ICoreWebView2::remove_NavigationStarting");
    return drop(starting_, t);
  }
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* h,
                                                    EventRegistrationToken* t) override {
    called("ICoreWebView2::add_NavigationCompleted");
    return keep(completed_, h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken t) override {
    called("ICoreWebView2::remove_NavigationCompleted");
    return drop(completed_, t);
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                              EventRegistrationToken* t) override {
    called("ICoreWebView2::add_ProcessFailed");
    return keep(failed_, h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken t) override {
    called("ICoreWebView2::remove_ProcessFailed");
    return drop(failed_, t);
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* t) override {
    called("ICoreWebView2::add_NewWindowRequested");
    return keep(newWindow_, h, t);
  }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken t) override {
    called("ICoreWebView2::remove_NewWindowRequested");
    return drop(newWindow_, t);
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
    called("ICoreWebView2::AddScriptToExecuteOnDocumentCreated");
    // Kept for the test, which runs it in a page of its own.
    if (const char* path = std::getenv("VANTRELL_STANDIN_DOCUMENT_SCRIPT")) {
      std::ofstream(path, std::ios::binary) << utf8(script);
    }
    if (handler) {
      handler->AddRef();
      later([handler] {
        handler->Invoke(S_OK, L"1");
        handler->Release();
      });
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                          ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
    log("called ICoreWebView2::ExecuteScript " + utf8(script) + (calling_ ? " (inside a page call)" : ""));
    if (handler) {
      handler->AddRef();
      later([handler] {
        handler->Invoke(S_OK, L"null");
        handler->Release();
      });
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reload() override {
    called("ICoreWebView2::Reload");
    std::wstring address = source_;
    AddRef();
    later([this, address] {
      navigate(address, FALSE);
      Release();
    });
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* v) override {
    called("ICoreWebView2::get_BrowserProcessId");
    *v = browser.dwProcessId;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* v) override {
    called("ICoreWebView2::get_CanGoBack");
    *v = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* v) override {
    called("ICoreWebView2::get_CanGoForward");
    *v = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GoBack() override {
    called("ICoreWebView2::GoBack");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GoForward() override {
    called("ICoreWebView2::GoForward");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stop() override {
    called("ICoreWebView2::Stop");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* object) override {
    log("called ICoreWebView2::AddHostObjectToScript " + utf8(name));
    if (!object || object->vt != VT_DISPATCH || !object->pdispVal) return E_INVALIDARG;
    hostObject_ = com::Ptr<IDispatch>::copy(object->pdispVal);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override {
    called("ICoreWebView2::OpenDevToolsWindow");
    return S_OK;
  }
  // Not used by the host.
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler*,
                                               EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_ContentLoading");
  }
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_ContentLoading");
  }
  HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler*,
                                              EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_SourceChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_SourceChanged");
  }
  HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler*,
                                               EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_HistoryChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_HistoryChanged");
  }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler*,
                                                        EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_FrameNavigationStarting");
  }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_FrameNavigationStarting");
  }
  HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler*,
                                                         EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_FrameNavigationCompleted");
  }
  HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_FrameNavigationCompleted");
  }
  HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler*,
                                                    EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_ScriptDialogOpening");
  }
  HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_ScriptDialogOpening");
  }
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler*,
                                                    EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_PermissionRequested");
  }
  HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_PermissionRequested");
  }
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR) override {
    return unused("ICoreWebView2::RemoveScriptToExecuteOnDocumentCreated");
  }
  HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                                           ICoreWebView2CapturePreviewCompletedHandler*) override {
    return unused("ICoreWebView2::CapturePreview");
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR) override {
    return unused("ICoreWebView2::PostWebMessageAsJson");
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR) override {
    return unused("ICoreWebView2::PostWebMessageAsString");
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler*,
                                                   EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_WebMessageReceived");
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_WebMessageReceived");
  }
  HRESULT STDMETHODCALLTYPE
  CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) override {
    return unused("ICoreWebView2::CallDevToolsProtocolMethod");
  }
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(LPCWSTR,
                                                             ICoreWebView2DevToolsProtocolEventReceiver**) override {
    return unused("ICoreWebView2::GetDevToolsProtocolEventReceiver");
  }
  HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler*,
                                                     EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_DocumentTitleChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_DocumentTitleChanged");
  }
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR*) override { return unused("ICoreWebView2::get_DocumentTitle"); }
  HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR) override {
    return unused("ICoreWebView2::RemoveHostObjectFromScript");
  }
  HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
      ICoreWebView2ContainsFullScreenElementChangedEventHandler*, EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_ContainsFullScreenElementChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_ContainsFullScreenElementChanged");
  }
  HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL*) override {
    return unused("ICoreWebView2::get_ContainsFullScreenElement");
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler*,
                                                     EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_WebResourceRequested");
  }
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_WebResourceRequested");
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
    return unused("ICoreWebView2::AddWebResourceRequestedFilter");
  }
  HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override {
    return unused("ICoreWebView2::RemoveWebResourceRequestedFilter");
  }
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler*,
                                                     EventRegistrationToken*) override {
    return unused("ICoreWebView2::add_WindowCloseRequested");
  }
  HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken) override {
    return unused("ICoreWebView2::remove_WindowCloseRequested");
  }

  // The view navigates to `address` as the page or the user asked: NavigationStarting, then,
  // unless a handler cancelled, the new source and NavigationCompleted. True when cancelled.
  bool navigate(const std::wstring& address, BOOL user) {
    com::Ptr<NavigationStartingArgs> args(new NavigationStartingArgs(address, user));
    for (auto& [token, h] : starting_) h->Invoke(this, args.get());
    if (args->cancel) return true;
    source_ = address;
    com::Ptr<NavigationCompletedArgs> done(new NavigationCompletedArgs());
    for (auto& [token, h] : completed_) h->Invoke(this, done.get());
    if (!played_) {
      played_ = true;
      startScript();
    }
    return false;
  }
  bool requestNewWindow(const std::wstring& address) {
    com::Ptr<NewWindowArgs> args(new NewWindowArgs(address));
    for (auto& [token, h] : newWindow_) h->Invoke(this, args.get());
    return args->handled;
  }
  void failProcess(int kind) {
    com::Ptr<ProcessFailedArgs> args(new ProcessFailedArgs(kind));
    for (auto& [token, h] : failed_) h->Invoke(this, args.get());
  }
  IDispatch* hostObject() const { return hostObject_.get(); }
  void setCalling(bool calling) { calling_ = calling; }
  void close() {
    starting_.clear();
    completed_.clear();
    failed_.clear();
    newWindow_.clear();
    hostObject_.reset();
  }

private:
  template <class I>
  HRESULT keep(std::map<int64_t, com::Ptr<I>>& to, I* h, EventRegistrationToken* t) {
    if (!h || !t) return E_INVALIDARG;
    t->value = ++lastToken_;
    to[t->value] = com::Ptr<I>::copy(h);
    return S_OK;
  }
  template <class I>
  static HRESULT drop(std::map<int64_t, com::Ptr<I>>& from, EventRegistrationToken t) {
    from.erase(t.value);
    return S_OK;
  }
  void startScript();

  Controller* controller_;
  com::Ptr<Settings> settings_{new Settings()};
  std::wstring source_;
  std::map<int64_t, com::Ptr<ICoreWebView2NavigationStartingEventHandler>> starting_;
  std::map<int64_t, com::Ptr<ICoreWebView2NavigationCompletedEventHandler>> completed_;
  std::map<int64_t, com::Ptr<ICoreWebView2ProcessFailedEventHandler>> failed_;
  std::map<int64_t, com::Ptr<ICoreWebView2NewWindowRequestedEventHandler>> newWindow_;
  com::Ptr<IDispatch> hostObject_;
  int64_t lastToken_ = 0;
  bool played_ = false;
  bool calling_ = false;
};

// --- the controller and the environment ---

class Environment final : public com::Object<ICoreWebView2Environment> {
public:
  ~Environment() override {
    log("environment released");
    if (browserEnd) SetEvent(browserEnd);
  }
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  // Not used by the host.
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream*, int, LPCWSTR, LPCWSTR,
                                                      ICoreWebView2WebResourceResponse**) override {
    return unused("ICoreWebView2Environment::CreateWebResourceResponse");
  }
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override {
    return unused("ICoreWebView2Environment::get_BrowserVersionString");
  }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler*,
                                                           EventRegistrationToken*) override {
    return unused("ICoreWebView2Environment::add_NewBrowserVersionAvailable");
  }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override {
    return unused("ICoreWebView2Environment::remove_NewBrowserVersionAvailable");
  }
};

class Controller final : public com::Object<ICoreWebView2Controller4> {
public:
  Controller(Environment* environment, HWND parent)
      : environment_(com::Ptr<Environment>::copy(environment)), parent_(parent) {
    WNDCLASSW c = {};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = self;
    c.lpszClassName = L"StandInBrowserView";
    RegisterClassW(&c);
    RECT r = {};
    GetClientRect(parent, &r);
    view_ = CreateWindowExW(0, c.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, r.right, r.bottom, parent, nullptr,
                            self, nullptr);
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, ICoreWebView2Controller::iid) || IsEqualIID(riid, ICoreWebView2Controller2::iid) ||
        IsEqualIID(riid, ICoreWebView2Controller3::iid)) {
      *out = static_cast<ICoreWebView2Controller4*>(this);
      AddRef();
      return S_OK;
    }
    return com::Object<ICoreWebView2Controller4>::QueryInterface(riid, out);
  }
  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* v) override {
    called("ICoreWebView2Controller::get_IsVisible");
    *v = visible_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL v) override {
    log(std::string("called ICoreWebView2Controller::put_IsVisible ") + (v ? "1" : "0"));
    visible_ = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* r) override {
    called("ICoreWebView2Controller::get_Bounds");
    *r = bounds_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT r) override {
    log("called ICoreWebView2Controller::put_Bounds " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
        std::to_string(r.right) + " " + std::to_string(r.bottom));
    bounds_ = r;
    if (view_) MoveWindow(view_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* v) override {
    called("ICoreWebView2Controller::get_ZoomFactor");
    *v = zoom_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double v) override {
    called("ICoreWebView2Controller::put_ZoomFactor");
    zoom_ = v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    called("ICoreWebView2Controller::MoveFocus");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* v) override {
    called("ICoreWebView2Controller::get_ParentWindow");
    *v = parent_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    called("ICoreWebView2Controller::Close");
    if (view_) DestroyWindow(view_);
    view_ = nullptr;
    if (webview_) webview_->close();
    webview_.reset();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override {
    called("ICoreWebView2Controller::get_CoreWebView2");
    *out = webview_.get();
    if (*out) (*out)->AddRef();
    return webview_ ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL* v) override {
    called("ICoreWebView2Controller4::get_AllowExternalDrop");
    *v = externalDrop_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL v) override {
    log(std::string("called ICoreWebView2Controller4::put_AllowExternalDrop ") + (v ? "1" : "0"));
    externalDrop_ = v;
    return S_OK;
  }
  // Not used by the host.
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler*,
                                                  EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller::add_ZoomFactorChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller::remove_ZoomFactorChanged");
  }
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override {
    return unused("ICoreWebView2Controller::SetBoundsAndZoomFactor");
  }
  HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler*,
                                                   EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller::add_MoveFocusRequested");
  }
  HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller::remove_MoveFocusRequested");
  }
  HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller::add_GotFocus");
  }
  HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller::remove_GotFocus");
  }
  HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller::add_LostFocus");
  }
  HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller::remove_LostFocus");
  }
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler*,
                                                      EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller::add_AcceleratorKeyPressed");
  }
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller::remove_AcceleratorKeyPressed");
  }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND) override {
    return unused("ICoreWebView2Controller::put_ParentWindow");
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    called("ICoreWebView2Controller::NotifyParentWindowPositionChanged");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR*) override {
    return unused("ICoreWebView2Controller2::get_DefaultBackgroundColor");
  }
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR) override {
    return unused("ICoreWebView2Controller2::put_DefaultBackgroundColor");
  }
  HRESULT STDMETHODCALLTYPE get_RasterizationScale(double*) override {
    return unused("ICoreWebView2Controller3::get_RasterizationScale");
  }
  HRESULT STDMETHODCALLTYPE put_RasterizationScale(double) override {
    return unused("ICoreWebView2Controller3::put_RasterizationScale");
  }
  HRESULT STDMETHODCALLTYPE get_ShouldDetectMonitorScaleChanges(BOOL*) override {
    return unused("ICoreWebView2Controller3::get_ShouldDetectMonitorScaleChanges");
  }
  HRESULT STDMETHODCALLTYPE put_ShouldDetectMonitorScaleChanges(BOOL v) override {
    log(std::string("called ICoreWebView2Controller3::put_ShouldDetectMonitorScaleChanges ") + (v ? "1" : "0"));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_RasterizationScaleChanged(ICoreWebView2RasterizationScaleChangedEventHandler*,
                                                          EventRegistrationToken*) override {
    return unused("ICoreWebView2Controller3::add_RasterizationScaleChanged");
  }
  HRESULT STDMETHODCALLTYPE remove_RasterizationScaleChanged(EventRegistrationToken) override {
    return unused("ICoreWebView2Controller3::remove_RasterizationScaleChanged");
  }
  HRESULT STDMETHODCALLTYPE get_BoundsMode(COREWEBVIEW2_BOUNDS_MODE*) override {
    return unused("ICoreWebView2Controller3::get_BoundsMode");
  }
  HRESULT STDMETHODCALLTYPE put_BoundsMode(COREWEBVIEW2_BOUNDS_MODE mode) override {
    log("called ICoreWebView2Controller3::put_BoundsMode " + std::to_string(mode));
    return S_OK;
  }

  HWND view() const { return view_; }
  HWND parent() const { return parent_; }
  WebView* webview() const { return webview_.get(); }

private:
  com::Ptr<Environment> environment_;
  HWND parent_;
  HWND view_ = nullptr;
  com::Ptr<WebView> webview_{new WebView(this)};
  RECT bounds_ = {};
  double zoom_ = 1.0;
  BOOL visible_ = FALSE, externalDrop_ = TRUE;
};

Controller* current = nullptr;  // the one view, for the script

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  called("ICoreWebView2Environment::CreateCoreWebView2Controller");
  if (!handler || !IsWindow(parent)) return E_INVALIDARG;
  handler->AddRef();
  AddRef();
  later([this, parent, handler] {
    if (!browser.hProcess) startBrowserProcess();
    com::Ptr<Controller> controller(new Controller(this, parent));
    current = controller.get();
    handler->Invoke(S_OK, controller.get());
    handler->Release();
    Release();
  });
  return S_OK;
}

// --- files dropped on the view ---

// A data object holding one CF_HDROP of the given paths.
class FileData final : public com::Object<IDataObject> {
public:
  explicit FileData(const std::vector<std::wstring>& paths) {
    size_t chars = 1;
    for (auto& p : paths) chars += p.size() + 1;
    bytes_ = sizeof(DROPFILES) + chars * sizeof(wchar_t);
    drop_ = static_cast<char*>(std::calloc(1, bytes_));
    auto* header = reinterpret_cast<DROPFILES*>(drop_);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* at = reinterpret_cast<wchar_t*>(drop_ + sizeof(DROPFILES));
    for (auto& p : paths) {
      for (wchar_t c : p) *at++ = c;
      *at++ = L'\0';
    }
  }
  ~FileData() override { std::free(drop_); }
  FileData(const FileData&) = delete;
  FileData& operator=(const FileData&) = delete;
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes_);
    std::memcpy(GlobalLock(g), drop_, bytes_);
    GlobalUnlock(g);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = g;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    return f && f->cfFormat == CF_HDROP && (f->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
  char* drop_ = nullptr;
  size_t bytes_ = 0;
};

// The drop target registered on the view's window, as OLE's drag and drop finds it: the window
// property RegisterDragDrop sets. The drag itself (the mouse, DoDragDrop) is the system's.
void dropFiles(const std::string& list) {
  std::vector<std::wstring> paths;
  size_t start = 0;
  while (start <= list.size()) {
    size_t bar = list.find('|', start);
    if (bar == std::string::npos) bar = list.size();
    paths.push_back(com::widen(list.substr(start, bar - start)));
    start = bar + 1;
  }
  HWND window = current ? current->view() : nullptr;
  auto* target = window ? static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface")) : nullptr;
  if (!target) return log("drop: no drop target on the view's window");
  auto* data = new FileData(paths);
  RECT r = {};
  GetWindowRect(window, &r);
  POINTL at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->DragEnter(data, MK_LBUTTON, at, &effect);
  log("drag enter effect " + std::to_string(effect));
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->DragOver(MK_LBUTTON, at, &effect);
  effect = DROPEFFECT_COPY | DROPEFFECT_LINK;
  target->Drop(data, 0, at, &effect);
  log("drop effect " + std::to_string(effect));
  data->Release();
}

// --- the page's calls ---

// Runs invokePageFunction(name, text) on the host object: as a method, or by reading the member
// and calling its value.
void pageCall(const std::string& text, bool asValue) {
  IDispatch* object = current && current->webview() ? current->webview()->hostObject() : nullptr;
  if (!object) return log("call: no host object");
  LPOLESTR name = const_cast<LPOLESTR>(L"invokePageFunction");
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return log("call: no member invokePageFunction " + hex(hr));
  VARIANT args[2];
  args[1].vt = VT_BSTR;  // arguments go in reverse order
  args[1].bstrVal = SysAllocString(L"$call");
  args[0].vt = VT_BSTR;
  const std::wstring w = com::widen(text);
  args[0].bstrVal = SysAllocStringLen(w.data(), UINT(w.size()));
  DISPPARAMS params = {args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  current->webview()->setCalling(true);
  if (!asValue) {
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params, &result,
                        nullptr, nullptr);
  } else {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT function;
    VariantInit(&function);
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &function, nullptr, nullptr);
    if (SUCCEEDED(hr) && function.vt == VT_DISPATCH && function.pdispVal) {
      // A function value is called with `this` as a named argument, as a script engine does.
      VARIANT withThis[3] = {};
      withThis[0].vt = VT_DISPATCH;
      withThis[0].pdispVal = object;
      withThis[1] = args[0];
      withThis[2] = args[1];
      DISPID thisId = -613;  // DISPID_THIS, the `this` of a script call
      DISPPARAMS call = {withThis, &thisId, 3, 1};
      hr = function.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &call, &result,
                                     nullptr, nullptr);
    } else if (SUCCEEDED(hr)) {
      hr = E_UNEXPECTED;
    }
    VariantClear(&function);
  }
  current->webview()->setCalling(false);
  SysFreeString(args[0].bstrVal);
  SysFreeString(args[1].bstrVal);
  if (FAILED(hr)) return log("call refused " + hex(hr));
  log("reply " + (result.vt == VT_BSTR ? com::narrow(std::wstring(result.bstrVal, SysStringLen(result.bstrVal)))
                                       : "(not a text)"));
  VariantClear(&result);
}

void logTypeInfo() {
  IDispatch* object = current && current->webview() ? current->webview()->hostObject() : nullptr;
  UINT count = 0;
  ITypeInfo* info = nullptr;
  if (!object || FAILED(object->GetTypeInfoCount(&count)) || count != 1 ||
      FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) || !info)
    return log("typeinfo none");
  FUNCDESC* f = nullptr;
  if (SUCCEEDED(info->GetFuncDesc(0, &f))) {
    BSTR name = nullptr;
    UINT n = 0;
    info->GetNames(f->memid, &name, 1, &n);
    log("typeinfo " + com::narrow(name ? name : L"") + (f->invkind == INVOKE_FUNC ? " method " : " property ") +
        std::to_string(f->cParams) + " parameters, returns " + std::to_string(f->elemdescFunc.tdesc.vt));
    SysFreeString(name);
    info->ReleaseFuncDesc(f);
  }
  info->Release();
}

// --- the script ---

struct Step {
  std::string verb, rest;
};
std::vector<Step> steps;
size_t nextStep = 0;

HWND topWindow() { return current ? GetAncestor(current->parent(), GA_ROOT) : nullptr; }

void runSteps() {
  while (nextStep < steps.size()) {
    const Step s = steps[nextStep++];
    log("step " + s.verb + (s.rest.empty() ? "" : " " + s.rest));
    WebView* w = current ? current->webview() : nullptr;
    if (s.verb == "wait") return later(runSteps, UINT(std::atoi(s.rest.c_str())));
    if (s.verb == "call" || s.verb == "callvalue") {
      pageCall(s.rest, s.verb == "callvalue");
    } else if (s.verb == "typeinfo") {
      logTypeInfo();
    } else if (s.verb == "navigate" && w) {
      log("verdict " + s.rest + (w->navigate(com::widen(s.rest), TRUE) ? " cancelled" : " allowed"));
    } else if (s.verb == "newwindow" && w) {
      log("newwindow " + s.rest + (w->requestNewWindow(com::widen(s.rest)) ? " handled" : " not handled"));
    } else if (s.verb == "drop") {
      dropFiles(s.rest);
    } else if (s.verb == "resize") {
      int width = 0, height = 0;
      std::sscanf(s.rest.c_str(), "%d %d", &width, &height);
      SetWindowPos(topWindow(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (s.verb == "crash" && w) {
      w->failProcess(std::atoi(s.rest.c_str()));
    } else if (s.verb == "close") {
      PostMessageW(topWindow(), WM_CLOSE, 0, 0);
      return;
    }
    // One step a turn of the loop: what a step posted runs before the next.
    return later(runSteps, 50);
  }
}

void WebView::startScript() {
  const char* path = std::getenv("VANTRELL_STANDIN_SCRIPT");
  if (!path || !*path) return;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    steps.push_back({line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)});
  }
  later(runSteps, 100);
}

}  // namespace

// --- exports ---

EXTERN_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

// The runtime's entry: reads the options, then completes from the caller's message loop.
EXPORT HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    bool checkRunningInstance, int runtimeType, PCWSTR userDataFolder, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  wchar_t library[MAX_PATH];
  GetModuleFileNameW(self, library, MAX_PATH);
  log("runtime " + com::narrow(library));
  log("create " + std::to_string(checkRunningInstance) + " " + std::to_string(runtimeType) + " data " +
      utf8(userDataFolder));
  com::Ptr<ICoreWebView2EnvironmentOptions> o;
  if (options) options->QueryInterface(ICoreWebView2EnvironmentOptions::iid, reinterpret_cast<void**>(o.put()));
  if (o) {
    LPWSTR arguments = nullptr, language = nullptr, version = nullptr;
    o->get_AdditionalBrowserArguments(&arguments);
    o->get_Language(&language);
    o->get_TargetCompatibleBrowserVersion(&version);
    log("options arguments " + com::takeText(arguments) + " language " + com::takeText(language) + " version " +
        com::takeText(version));
  }
  const char* fail = std::getenv("VANTRELL_STANDIN_FAIL");
  const std::string failure = fail ? fail : "";
  if (failure == "create") return E_FAIL;
  if (!handler) return E_INVALIDARG;
  handler->AddRef();
  later([handler, failure] {
    if (failure == "environment") {
      handler->Invoke(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr);
    } else {
      com::Ptr<Environment> environment(new Environment());
      handler->Invoke(S_OK, environment.get());
    }
    handler->Release();
  });
  return S_OK;
}

// The browser process (run by rundll32): lives until the environment is let go, then a moment
// longer, as a browser writing out its data folder does.
EXPORT void CALLBACK BrowserProcess(HWND, HINSTANCE, LPSTR name, int) {
  HANDLE end = OpenEventA(SYNCHRONIZE, FALSE, name);
  if (end) WaitForSingleObject(end, 60000);
  Sleep(400);
  log("browser process ends");
}
