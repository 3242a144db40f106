// Answers the message box a Windows program under test shows: waits up to SECONDS for a
// dialog titled CAPTION, prints its text (UTF-8) and presses its first button. Exits 1 when none
// came. Usage: answer_dialog SECONDS CAPTION
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring caption;
HWND found = nullptr;

BOOL CALLBACK findDialog(HWND window, LPARAM) {
  wchar_t cls[16] = {}, title[128] = {};
  GetClassNameW(window, cls, 16);
  GetWindowTextW(window, title, 128);
  if (IsWindowVisible(window) && lstrcmpW(cls, L"#32770") == 0 && caption == title) {
    found = window;
    return FALSE;
  }
  return TRUE;
}

// The longest text of the dialog's static controls: the message (the icon's has none).
BOOL CALLBACK readText(HWND child, LPARAM out) {
  wchar_t cls[16] = {};
  GetClassNameW(child, cls, 16);
  if (lstrcmpiW(cls, L"Static") != 0) return TRUE;
  std::wstring text(size_t(GetWindowTextLengthW(child)) + 1, L'\0');
  text.resize(size_t(GetWindowTextW(child, text.data(), int(text.size()))));
  auto* longest = reinterpret_cast<std::wstring*>(out);
  if (text.size() > longest->size()) *longest = text;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int seconds = std::atoi(argv[1]);
  caption.assign(argv[2], argv[2] + std::strlen(argv[2]));
  for (int i = 0; i < seconds * 10 && !found; ++i) {
    EnumWindows(findDialog, 0);
    if (!found) Sleep(100);
  }
  if (!found) return 1;
  Sleep(200);  // the dialog fills in its controls as it opens
  std::wstring text;
  EnumChildWindows(found, readText, reinterpret_cast<LPARAM>(&text));
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), n, nullptr, nullptr);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  PostMessageW(found, WM_COMMAND, IDOK, 0);
  return 0;
}
