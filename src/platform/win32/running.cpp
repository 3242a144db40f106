// The windows of running programs on win32: the shown top-level windows that own themselves
// (no owner, no tool window), of processes other than ours whose image is the program. The
// first found is restored when minimised and made the foreground window, which this process
// may do: the user's key press or click that asked for the start came to it.
#include "platform/running.h"

#include <windows.h>

#include "platform/win32/handles.h"

namespace running {
namespace {

struct Search {
  std::string program;
  HWND found = nullptr;
};

bool samePath(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), int(a.size()), b.c_str(), int(b.size())) ==
         CSTR_EQUAL;
}

std::string imageOf(DWORD pid) {
  win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process.valid()) return {};
  char path[MAX_PATH * 2];
  DWORD size = sizeof path;
  if (!QueryFullProcessImageNameA(process.get(), 0, path, &size)) return {};
  return std::string(path, size);
}

BOOL CALLBACK visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) ||
      (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
    return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid == GetCurrentProcessId() || !samePath(imageOf(pid), search->program)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

bool bringForward(const std::string& program) {
  // The full path the system knows the image by, as the target names it (short names made long).
  char full[MAX_PATH * 2];
  DWORD n = GetLongPathNameA(program.c_str(), full, sizeof full);
  Search search{n > 0 && n < sizeof full ? std::string(full, n) : program};
  EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
  if (!search.found) return false;
  if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
  SetForegroundWindow(search.found);
  BringWindowToTop(search.found);
  return true;
}

}  // namespace running
