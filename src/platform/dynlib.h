// Dynamic libraries: open by path (system code page), look up symbols by name.
#pragma once
#include <string>

namespace dynlib {

using Handle = void*;

// Opens the library at `path`; null on failure. Libraries stay loaded for the process.
Handle open(const std::string& path);
void* symbol(Handle lib, const char* name);

// Platform file names: "libtransfer" -> "libtransfer.dll" / "libtransfer.so".
std::string fileName(const std::string& stem);

// The SQLite library's file name: "sqlite3.dll" beside the program on win32, the system's
// "libsqlite3.so.0" on linux.
extern const char* const sqliteLibrary;

}  // namespace dynlib
