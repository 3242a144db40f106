// Stand-in for Installer32: OpenInstaller(directory, library) makes the browser host
// library in `directory` loadable by loading it, so that its own folder is where its
// dependencies and data files are found.
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#define EXPORT extern "C" __declspec(dllexport)
#define CALL __stdcall
#else
#include <dlfcn.h>
#define EXPORT extern "C" __attribute__((visibility("default")))
#define CALL
#endif

EXPORT int32_t CALL OpenInstaller(const char* directory, const char* library) {
  if (!directory || !library) return 0;
  std::string path = directory;
#ifdef _WIN32
  path += '\\';
  path += library;
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) != nullptr;
#else
  path += '/';
  path += library;
  return dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
#endif
}
