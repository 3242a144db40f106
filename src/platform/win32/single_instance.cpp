// Single instance on win32: a named event marks the running instance for as long as its
// process lives; its window handle waits in the registry for the next start. The first check
// creates the event when it finds none, so that of simultaneous starts exactly one owns it.
// A later start carries out its request on that window itself: the start the user just made
// has the right to bring a window to the front, which the running instance lacks.
#include "platform/single_instance.h"

#include <windows.h>

#include "platform/win32/handles.h"

namespace instance {
namespace {

std::string eventName(const std::string& name) { return "Kestrin:禁止重复运行:" + name; }
constexpr const char* recordKey = "Software\\Kestrin\\禁止重复运行";

DWORD readWindowRecord(const std::string& name) {
  win::RegKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, recordKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return 0;
  DWORD type = 0, value = 0, size = sizeof value;
  LONG rc = RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  return rc == ERROR_SUCCESS && type == REG_DWORD ? value : 0;
}

HANDLE heldEvent = nullptr;  // the instance's mark, open for the rest of the process

bool writeWindowRecord(const std::string& name, DWORD value) {
  win::RegKey key;
  LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, recordKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.out(), nullptr);
  if (rc == ERROR_SUCCESS)
    rc = RegSetValueExA(key.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  return rc == ERROR_SUCCESS;
}

// Window handles fit 32 bits in every process and are sign-extended to pointer width
// (LongToHandle): the record's DWORD names the same window in a 64-bit build.
HWND windowOf(DWORD record) { return reinterpret_cast<HWND>(intptr_t(LONG(record))); }

// The running instance records its window once the window exists, which may be a moment
// after it made the event.
HWND recordedWindow(const std::string& name) {
  for (int i = 0; i < 100; ++i) {
    HWND window = windowOf(readWindowRecord(name));
    if (window && IsWindow(window)) return window;
    Sleep(50);
  }
  return nullptr;
}

// Focus and foreground from another process: join the window's input queue for a moment.
void activateWindow(HWND window) {
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
  SetFocus(window);
  SetForegroundWindow(window);
  AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
}

}  // namespace

bool findRunning(const std::string& name, Request request) {
  HANDLE event = OpenEventA(0x1F0003, FALSE, eventName(name).c_str());
  if (!event) {
    // None yet: make it, and whoever made it first is the instance.
    event = CreateEventA(nullptr, FALSE, FALSE, eventName(name).c_str());
    if (event && GetLastError() != ERROR_ALREADY_EXISTS) {
      if (request == Request::Hide) {  // none runs: nothing to hide, nothing to start
        CloseHandle(event);
        return true;
      }
      heldEvent = event;
      writeWindowRecord(name, 0);  // the last run's window is nobody's now
      return false;
    }
    if (!event) return false;
  }
  CloseHandle(event);
  if (request == Request::StartHidden) return true;  // it runs: there already
  HWND window = recordedWindow(name);
  const bool inFront = window && IsWindowVisible(window) && !IsIconic(window) && GetForegroundWindow() == window;
  if (request == Request::Hide || (request == Request::Toggle && inFront)) {
    ShowWindow(window, SW_HIDE);
    return true;
  }
  ShowWindow(window, SW_RESTORE);
  OpenIcon(window);
  activateWindow(window);
  return true;
}

bool registerRunning(const std::string& name, intptr_t window) {
  // Kept open for the rest of the process: its name marks the running instance.
  if (!heldEvent) heldEvent = CreateEventA(nullptr, FALSE, FALSE, eventName(name).c_str());
  return writeWindowRecord(name, DWORD(uintptr_t(window)));  // HandleToULong: window handles fit 32 bits
}

void onRequest(void (*)(Request, const std::string&)) {}  // requests reach the window itself

void showMessage(const std::string& text, const std::string& caption) {
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace instance
