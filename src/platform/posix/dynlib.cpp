// Dynamic libraries on linux: dlopen / dlsym.
#include "platform/dynlib.h"

#include <dlfcn.h>

namespace dynlib {

const char* const sqliteLibrary = "libsqlite3.so.0";

Handle open(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* symbol(Handle lib, const char* name) { return lib ? dlsym(lib, name) : nullptr; }

std::string fileName(const std::string& stem) { return stem + ".so"; }

}  // namespace dynlib
