// Loading the browser host library and resolving its exports.
#include "host/host_api.h"

#include <type_traits>

#include "common/paths.h"
#include "common/texts.h"
#include "platform/dynlib.h"

namespace host {
namespace {

// Stands in for an export the library does not have.
template <class F>
struct Stub;
template <class R, class... A>
struct Stub<R(ELIB_CALL*)(A...)> {
  static R ELIB_CALL call(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
  }
};

Api makeStubs() {
  Api a;
#define VANTRELL_HOST_STUB(name, result, params) a.name = &Stub<decltype(a.name)>::call;
  VANTRELL_HOST_EXPORTS(VANTRELL_HOST_STUB)
#undef VANTRELL_HOST_STUB
  return a;
}

Api table = makeStubs();
bool opened = false;
bool openResult = false;

using OpenInstallerFn = int32_t(ELIB_CALL*)(const char* directory, const char* library);

}  // namespace

const Api& api() { return table; }

bool installerOpened() { return opened; }

Settings defaultSettings(const std::string& dataDirectory) {
  static std::string data, cache;
  data = dataDirectory.empty() ? "Cef3-Library/Data" : paths::join(dataDirectory, "Cef3-Library/Data");
  cache = dataDirectory.empty() ? "Cef3-Library/Cache" : paths::join(dataDirectory, "Cef3-Library/Cache");
  // The page's language and the languages its browser accepts follow the program's words.
  const bool chinese = texts::language() == texts::Language::Chinese;
  return {{data.c_str(), cache.c_str(), nullptr, nullptr, chinese ? "zh-CN" : "en-US", nullptr,
           chinese ? "zh-CN,zh" : "en-US,en", nullptr}};
}

bool openInstaller(const std::string& runDirectory) {
  if (opened) return openResult;
  opened = true;
  const std::string libraryDir = paths::join(runDirectory, "Cef3-Library");
  const std::string libraryName = dynlib::fileName("libtransfer");
  dynlib::Handle installer = dynlib::open(paths::join(runDirectory, dynlib::fileName("Installer32")));
  if (auto open = reinterpret_cast<OpenInstallerFn>(dynlib::symbol(installer, "OpenInstaller")))
    open(libraryDir.c_str(), libraryName.c_str());
  dynlib::Handle library = dynlib::open(paths::join(libraryDir, libraryName));
  if (!library) return openResult = false;
#define VANTRELL_HOST_RESOLVE(name, result, params)                    \
  if (void* p = dynlib::symbol(library, #name))                        \
    table.name = reinterpret_cast<decltype(table.name)>(p);
  VANTRELL_HOST_EXPORTS(VANTRELL_HOST_RESOLVE)
#undef VANTRELL_HOST_RESOLVE
  return openResult = true;
}

}  // namespace host
