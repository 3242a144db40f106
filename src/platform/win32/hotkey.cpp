// The hotkey on win32: RegisterHotKey on the main window, whose procedure hands each
// WM_HOTKEY to deliver(). Two ids take turns, so a new combination is held before the old
// one is let go (a window keeps both when one id is registered twice).
#include "platform/hotkey.h"

#include <windows.h>

#include <cstdlib>

#include "platform/main_window.h"

namespace hotkey {
namespace {

int heldId = 0;  // 0: nothing held
Combination held;
void (*onPressed)() = nullptr;

HWND mainWindow() { return reinterpret_cast<HWND>(mainwindow::handle()); }

UINT virtualKey(const std::string& key) {
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) return UINT(key[0]);
  if (key.size() >= 2 && key[0] == 'F') {
    const int n = std::atoi(key.c_str() + 1);
    return n >= 1 && n <= 24 ? UINT(VK_F1 + n - 1) : 0;
  }
  static const struct {
    const char* name;
    UINT vk;
  } named[] = {{"Space", VK_SPACE}, {"Tab", VK_TAB},         {"Enter", VK_RETURN},     {"Esc", VK_ESCAPE},
               {"Backspace", VK_BACK}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE},  {"Home", VK_HOME},
               {"End", VK_END},     {"PageUp", VK_PRIOR},    {"PageDown", VK_NEXT},    {"Up", VK_UP},
               {"Down", VK_DOWN},   {"Left", VK_LEFT},       {"Right", VK_RIGHT}};
  for (const auto& n : named)
    if (key == n.name) return n.vk;
  return 0;
}

UINT modifierFlags(unsigned modifiers) {
  return ((modifiers & Ctrl) ? MOD_CONTROL : 0) | ((modifiers & Alt) ? MOD_ALT : 0) |
         ((modifiers & Shift) ? MOD_SHIFT : 0) | ((modifiers & Win) ? MOD_WIN : 0);
}

}  // namespace

Outcome install(const Combination& keys, void (*pressed)(), const std::string&) {
  const HWND window = mainWindow();
  if (!window) return Outcome::Unsupported;
  const UINT vk = virtualKey(keys.key);
  if (!vk) return Outcome::UnknownKey;
  if (heldId && held.modifiers == keys.modifiers && held.key == keys.key) {
    onPressed = pressed;
    return Outcome::Installed;
  }
  const int id = heldId == 1 ? 2 : 1;
  // A held key repeats: one press, one WM_HOTKEY. Systems before Windows 7 know no
  // MOD_NOREPEAT and refuse it; there a repeat toggles again, as it always did.
  constexpr UINT modNoRepeat = 0x4000;
  BOOL ok = RegisterHotKey(window, id, modifierFlags(keys.modifiers) | modNoRepeat, vk);
  if (!ok && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED)
    ok = RegisterHotKey(window, id, modifierFlags(keys.modifiers), vk);
  if (!ok) return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED ? Outcome::Taken : Outcome::Unsupported;
  if (heldId) UnregisterHotKey(window, heldId);
  heldId = id;
  held = keys;
  onPressed = pressed;
  return Outcome::Installed;
}

void uninstall() {
  if (heldId) UnregisterHotKey(mainWindow(), heldId);
  heldId = 0;
}

void deliver(int id) {
  if (heldId && id == heldId && onPressed) onPressed();
}

}  // namespace hotkey
