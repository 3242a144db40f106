// Our own loader of the installed WebView2 runtime, in place of WebView2Loader.dll. The
// runtime's updater names the installed runtime's folder in the registry, in the 32-bit view,
// for the machine or for one user; the folder holds the runtime's own library, whose export
// creates the environment. The machine's runtime is tried first, then the user's; the first
// whose library loads and has the export is used.
#include "webview2_host.h"

namespace wv2host {
namespace {

constexpr const wchar_t* clientStateKey =
    L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
#ifdef _WIN64
constexpr const wchar_t* libraryInFolder = L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
#else
constexpr const wchar_t* libraryInFolder = L"\\EBWebView\\x86\\EmbeddedBrowserWebView.dll";
#endif

// The runtime's folder under `root`, or empty.
std::wstring registeredFolder(HKEY root) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, clientStateKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return {};
  std::wstring value(MAX_PATH, L'\0');
  DWORD type = 0, bytes = DWORD(value.size() * sizeof(wchar_t));
  LONG rc = RegQueryValueExW(key, L"EBWebView", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
  if (rc == ERROR_MORE_DATA) {
    value.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = DWORD(value.size() * sizeof(wchar_t));
    rc = RegQueryValueExW(key, L"EBWebView", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes);
  }
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  value.resize(bytes / sizeof(wchar_t));
  value.resize(wcsnlen(value.c_str(), value.size()));
  while (!value.empty() && (value.back() == L'\\' || value.back() == L'/')) value.pop_back();
  return value;
}

// The runtime in `folder`: its creation function, or why it cannot be used.
Runtime open(const std::wstring& folder) {
  Runtime r;
  r.folder = folder;
  const std::wstring library = folder + libraryInFolder;
  if (GetFileAttributesW(library.c_str()) == INVALID_FILE_ATTRIBUTES) {
    r.problem = "no runtime library in " + com::narrow(folder);
    return r;
  }
  HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    r.problem = "the runtime library does not load: " + std::to_string(GetLastError());
    return r;
  }
  r.create = reinterpret_cast<CreateEnvironmentFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal")));
  if (!r.create) {
    FreeLibrary(module);
    r.problem = "the runtime library has no CreateWebViewEnvironmentWithOptionsInternal";
  }
  // A library that is used stays loaded for the rest of the run.
  return r;
}

}  // namespace

Runtime findRuntime() {
  Runtime first;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    const std::wstring folder = registeredFolder(root);
    if (folder.empty()) continue;
    Runtime r = open(folder);
    if (r.create) return r;
    if (first.problem.empty()) first = std::move(r);
  }
  if (first.problem.empty()) first.problem = "no runtime is registered";
  return first;
}

}  // namespace wv2host
