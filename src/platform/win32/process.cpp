// Process set-up on win32.
#include "platform/process.h"

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>

namespace process {

std::string programDirectory() {
  char path[MAX_PATH * 2];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p(path, n < sizeof path ? n : 0);
  size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? p : p.substr(0, cut);
}

void setWorkingDirectory(const std::string& path) { SetCurrentDirectoryA(path.c_str()); }

void initialiseCom() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void startGraphics() {
  static ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;  // version 1, no callback, thread and codecs not suppressed
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

void trimWorkingSet() { SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)); }

}  // namespace process
