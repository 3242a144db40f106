// Process set-up on win32.
#include "platform/process.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>
#include <shlwapi.h>

namespace process {

std::string programFile() {
  char path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return n == 0 || n >= sizeof path ? std::string() : std::string(path, n);
}

std::string programDirectory() {
  char path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return {};
  PathRemoveFileSpecA(path);  // aware of double-byte characters whose second byte is '\\'
  return path;
}

// The zip is a portable program: its data stays beside it.
std::string dataDirectory() { return programDirectory(); }

std::string pageDirectory() { return programDirectory() + "\\App"; }

void setWorkingDirectory(const std::string& path) { SetCurrentDirectoryA(path.c_str()); }

void initialiseCom() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void startGraphics() {
  static ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;  // version 1, no callback, thread and codecs not suppressed
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

void trimWorkingSet() { SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)); }

}  // namespace process
