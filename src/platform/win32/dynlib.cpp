// Dynamic libraries on win32: LoadLibraryA / GetProcAddress. A library's own folder is
// searched for its dependencies, as the host library beside its data files expects.
#include "platform/dynlib.h"

#include <windows.h>

namespace dynlib {

const char* const sqliteLibrary = "sqlite3.dll";

Handle open(const std::string& path) {
  return reinterpret_cast<Handle>(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

void* symbol(Handle lib, const char* name) {
  return lib ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(lib), name)) : nullptr;
}

std::string fileName(const std::string& stem) { return stem + ".dll"; }

}  // namespace dynlib
