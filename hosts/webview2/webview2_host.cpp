// WebView2 host library, part 1: start-up and what the host tells the user. The settings
// record gives the browser's data folder (field 0) and the page's language (field 4); the
// switches the program appends to the command line become the browser's arguments, handed
// over in the environment's options. Without a runtime the user is told what is missing and
// where to get it, and the program's loop ends with exit code 2.
#include "webview2_host.h"

namespace wv2host {
namespace {

std::wstring dataDir;
std::string pageLanguage = "zh-CN";

// A path from the settings record (system code page, relative to the working directory) made
// absolute.
std::wstring absolutePath(const char* path) {
  if (!path || !*path) return {};
  const std::wstring w = com::widen(path, CP_ACP);
  std::wstring full(MAX_PATH * 4, L'\0');
  DWORD n = GetFullPathNameW(w.c_str(), DWORD(full.size()), full.data(), nullptr);
  if (n == 0 || n >= full.size()) return w;
  full.resize(n);
  return full;
}

bool chinese() { return pageLanguage.rfind("zh", 0) == 0; }

// A value on a command line: quoted when it holds a space or a quote.
std::wstring argumentValue(const std::string& value) {
  std::wstring w = com::widen(value);
  if (w.find_first_of(L" \t\"") == std::wstring::npos) return w;
  std::wstring out = L"\"";
  for (wchar_t c : w) {
    if (c == L'"') out += L'\\';
    out += c;
  }
  return out + L"\"";
}

// The environment's options, as the runtime reads them.
class Options final : public com::Object<ICoreWebView2EnvironmentOptions> {
public:
  Options(std::wstring arguments, std::wstring language)
      : arguments_(std::move(arguments)), language_(std::move(language)) {}
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override { return give(arguments_, value); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override { return take(arguments_, value); }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return give(language_, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override { return take(language_, value); }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override { return give(version_, value); }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override { return take(version_, value); }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* value) override {
    if (!value) return E_POINTER;
    *value = singleSignOn_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL value) override {
    singleSignOn_ = value;
    return S_OK;
  }

private:
  static HRESULT give(const std::wstring& from, LPWSTR* to) {
    if (!to) return E_POINTER;
    *to = com::taskText(from);
    return *to ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT take(std::wstring& to, LPCWSTR from) {
    to = from ? from : L"";
    return S_OK;
  }
  std::wstring arguments_, language_;
  // The first release of the runtime: every interface this host requires is in it.
  std::wstring version_ = L"86.0.616.0";
  BOOL singleSignOn_ = FALSE;
};

}  // namespace

const std::wstring& dataFolder() { return dataDir; }
const std::string& language() { return pageLanguage; }

std::wstring browserArguments() {
  std::wstring out;
  for (auto& [name, value] : switches()) {
    if (!out.empty()) out += L' ';
    out += L"--" + com::widen(name);
    if (!value.empty()) out += L"=" + argumentValue(value);
  }
  return out;
}

com::Ptr<ICoreWebView2EnvironmentOptions> makeOptions(const std::wstring& arguments, const std::wstring& language) {
  return com::Ptr<ICoreWebView2EnvironmentOptions>(new Options(arguments, language));
}

void cannotShowPage(HWND owner, const std::string& reason) {
  static bool told = false;
  logLine("cannot show the page: " + reason);
  if (told) return;
  told = true;
  const wchar_t* text =
      chinese()
          ? L"Vantrell 需要 Microsoft Edge WebView2 运行时来显示它的窗口，但这台电脑上没有找到它，或者它无法启动。\n\n"
            L"WebView2 运行时是 Windows 的免费组件：Windows 10 和 Windows 11 已经自带；"
            L"Windows 7 和 8.1 可以从这里免费下载安装：\n"
            L"https://developer.microsoft.com/microsoft-edge/webview2/\n\n"
            L"安装后请重新启动 Vantrell。程序现在退出。"
          : L"Vantrell needs the Microsoft Edge WebView2 Runtime to show its window, and it was not found on "
            L"this computer or could not start.\n\n"
            L"The WebView2 Runtime is a free part of Windows: Windows 10 and Windows 11 already include it; "
            L"for Windows 7 and 8.1 it can be downloaded free of charge from:\n"
            L"https://developer.microsoft.com/microsoft-edge/webview2/\n\n"
            L"Install it, then start Vantrell again. Vantrell will now close.";
  MessageBoxW(owner, text, L"Vantrell", MB_OK | MB_ICONERROR);
  PostQuitMessage(2);
}

void tellPageEnded(HWND owner, bool reloading) {
  const wchar_t* text = chinese()
                            ? (reloading ? L"显示 Vantrell 窗口的浏览器进程意外结束，窗口将重新载入。"
                                         : L"显示 Vantrell 窗口的浏览器进程再次意外结束。请重新启动 Vantrell。")
                            : (reloading ? L"The browser process that shows Vantrell's window ended unexpectedly. "
                                           L"The window will be loaded again."
                                         : L"The browser process that shows Vantrell's window ended unexpectedly "
                                           L"again. Please start Vantrell again.");
  MessageBoxW(owner, text, L"Vantrell", MB_OK | MB_ICONWARNING);
}

}  // namespace wv2host

using namespace wv2host;

// Field 0 names the browser's data folder, relative to the working directory; field 4 the
// page's language.
EXPORT int32_t ELIB_CALL elibBasisInterface(int32_t version, const host::Settings* settings, void* handler,
                                            int32_t zero) {
  takeBasisInterface(version, settings, handler, zero);
  if (settings) {
    dataDir = absolutePath(settings->field[0]);
    if (settings->field[4] && *settings->field[4]) pageLanguage = settings->field[4];
  }
  raiseCommandLineOnce();
  return 1;
}
