// The main window on win32: a frameless top-level window (the page draws its own title bar)
// whose splash panel is a child window holding the logo and two labels. The program is per-
// monitor DPI aware (its manifest, src/resources/vantrell.manifest): sizes here are physical
// pixels, and a move to a monitor of another scale takes the size the system suggests.
//
// Divided into: state; scale (the DPI calls, loaded where the system has them); the splash
// panel (painting, label colours, logo bitmap); the window procedure, one named function per
// message; the operations, which post themselves to the window's thread when called from
// another thread.
#include "platform/main_window.h"

#include <windows.h>

#include "platform/hotkey.h"
#include "platform/win32/resample.h"

namespace mainwindow {
namespace {

constexpr UINT WM_RUN_ON_WINDOW_THREAD = WM_APP + 1;  // wParam: void(*)(void*), lParam: its argument
constexpr int logoId = 101, titleId = 102, statusId = 103;

struct State {
  HWND window = nullptr;
  HWND splash = nullptr;
  HWND logo = nullptr;
  HBRUSH background = nullptr;
  COLORREF titleColor = 0, statusColor = 0;
  HBITMAP logoBitmap = nullptr;
  Image logoImage;  // as given, for drawing again at another scale
  HFONT titleFont = nullptr, statusFont = nullptr;
  int dpi = 96;  // what the splash is laid out for
  Handlers handlers;
  bool destroyingSent = false;
  bool placing = false;  // inside setBounds: the caller's size is for where the window goes
};
State state;

COLORREF rgb(uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

bool onWindowThread() { return GetWindowThreadProcessId(state.window, nullptr) == GetCurrentThreadId(); }

// --- scale ---

// GetDpiForWindow (Windows 10 1607) and GetDpiForMonitor (8.1, shcore.dll) are looked up
// rather than linked, so that older systems and Wine still start: there the system's DPI
// stands, as it does for a program that is only system aware. No frame is ever added to the
// window (WS_POPUP), so its client and outer sizes are one and AdjustWindowRectExForDpi has
// nothing to add.
struct DpiCalls {
  UINT(WINAPI* forWindow)(HWND) = nullptr;
  HRESULT(WINAPI* forMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

template <class F>
F lookUp(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

const DpiCalls& dpiCalls() {
  static const DpiCalls calls = [] {
    DpiCalls c;
    c.forWindow = lookUp<decltype(c.forWindow)>(GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    c.forMonitor = lookUp<decltype(c.forMonitor)>(LoadLibraryA("shcore.dll"), "GetDpiForMonitor");
    return c;
  }();
  return calls;
}

int systemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int monitorDpi(HMONITOR monitor) {
  UINT x = 0, y = 0;
  constexpr int effectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the scale the user chose
  if (monitor && dpiCalls().forMonitor && SUCCEEDED(dpiCalls().forMonitor(monitor, effectiveDpi, &x, &y)) && x > 0)
    return int(x);
  return systemDpi();
}

int windowDpi() {
  if (!state.window) return systemDpi();
  if (dpiCalls().forWindow)
    if (const UINT dpi = dpiCalls().forWindow(state.window)) return int(dpi);
  return monitorDpi(MonitorFromWindow(state.window, MONITOR_DEFAULTTONEAREST));
}

// --- splash panel ---

LRESULT CALLBACK splashProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, state.background);
      return 1;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      SetTextColor(dc, id == titleId ? state.titleColor : state.statusColor);
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(state.background);
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HFONT makeFont(const std::string& name, int height) {
  return CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, name.c_str());
}

// The label's place and a font of its height; the font it had is let go once replaced.
void placeLabel(HWND h, const Label& label, const std::string& fontName, HFONT& font) {
  MoveWindow(h, label.place.x, label.place.y, label.place.width, label.place.height, TRUE);
  HFONT old = font;
  font = makeFont(fontName, label.fontHeight);
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (old) DeleteObject(old);
}

void makeLabel(const Label& label, int id, const std::string& fontName, HFONT& font) {
  HWND h = CreateWindowExA(0, "STATIC", label.text.c_str(), WS_CHILD | WS_VISIBLE | SS_CENTER, label.place.x,
                           label.place.y, label.place.width, label.place.height, state.splash,
                           reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
  placeLabel(h, label, fontName, font);
}

void makeSplash(const Layout& l) {
  WNDCLASSA splashClass = {};
  splashClass.lpfnWndProc = splashProc;
  splashClass.hInstance = GetModuleHandleA(nullptr);
  splashClass.lpszClassName = "VantrellSplash";
  splashClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClassA(&splashClass);
  state.background = CreateSolidBrush(rgb(l.background));
  state.titleColor = rgb(l.title.color);
  state.statusColor = rgb(l.status.color);
  state.splash = CreateWindowExA(0, "VantrellSplash", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                 l.window.width, l.window.height, state.window, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
  state.logo = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, l.logo.x,
                               l.logo.y, l.logo.width, l.logo.height, state.splash,
                               reinterpret_cast<HMENU>(INT_PTR(logoId)), GetModuleHandleA(nullptr), nullptr);
  makeLabel(l.title, titleId, l.fontName, state.titleFont);
  makeLabel(l.status, statusId, l.fontName, state.statusFont);
}

// The logo at the splash's scale, as a DIB in BGRA blended over the panel's colour (a STATIC
// bitmap has no alpha). A picture for 96 DPI is resampled, so that it keeps its size on the
// screen; enlarged each output pixel is interpolated, reduced it averages what it covers.
HBITMAP logoBitmap(const Image& image) {
  const int width = MulDiv(image.width, state.dpi, 96), height = MulDiv(image.height, state.dpi, 96);
  if (width <= 0 || height <= 0) return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  LOGBRUSH brush;
  GetObjectA(state.background, sizeof brush, &brush);
  const double background[3] = {double(GetRValue(brush.lbColor)), double(GetGValue(brush.lbColor)),
                                double(GetBValue(brush.lbColor))};
  const double step = double(image.width) / width;
  const int taps = step > 1 ? int(step + 0.999) : 1;  // samples per output pixel and side
  const PixelView view = {image.rgba.data(), image.width, image.height, size_t(image.width) * 4};
  auto out = static_cast<uint8_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double mean[4];
      meanOver(view, x, y, step, taps, mean);
      const double alpha = mean[3];
      uint8_t* p = &out[(size_t(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) {
        const double v = mean[c] + background[c] * (1 - alpha);
        p[2 - c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v + 0.5);
      }
      p[3] = 255;
    }
  return bitmap;
}

void showLogo() {
  if (!state.logo || state.logoImage.width <= 0 || state.logoImage.height <= 0) return;
  HBITMAP bitmap = logoBitmap(state.logoImage);
  if (!bitmap) return;
  HBITMAP old =
      reinterpret_cast<HBITMAP>(SendMessageA(state.logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  if (old && old != state.logoBitmap) DeleteObject(old);
  if (state.logoBitmap) DeleteObject(state.logoBitmap);
  state.logoBitmap = bitmap;
}

// --- window procedure ---

void onSize(int width, int height) {
  if (state.splash) MoveWindow(state.splash, 0, 0, width, height, TRUE);  // it covers the client area
  if (state.handlers.sizeChanged) state.handlers.sizeChanged(width, height);
}

// On another monitor's scale: the rectangle the system suggests keeps the window's logical
// size where the pointer holds it, unless setBounds is placing the window with a size made
// for there already. WM_SIZE has passed the new size to the browser before the splash is
// laid out anew.
void onDpiChanged(int dpi, const RECT* suggested) {
  if (!state.placing && suggested)
    SetWindowPos(state.window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  if (state.handlers.dpiChanged) state.handlers.dpiChanged(dpi);
}

void onDestroy() {
  if (!state.destroyingSent && state.handlers.destroying) {
    state.destroyingSent = true;
    state.handlers.destroying();
  }
  PostQuitMessage(0);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE:
      onSize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_DESTROY:
      onDestroy();
      return 0;
    case WM_DPICHANGED:
      onDpiChanged(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_PARENTNOTIFY:
      // The browser's window arrives as a child of ours: the splash stays above it until the
      // page hides it.
      if (LOWORD(wParam) == WM_CREATE && state.splash && reinterpret_cast<HWND>(lParam) != state.splash)
        SetWindowPos(state.splash, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    case WM_HOTKEY:
      hotkey::deliver(int(wParam));
      return 0;
    case WM_RUN_ON_WINDOW_THREAD:
      reinterpret_cast<void (*)(LPARAM)>(wParam)(lParam);
      return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Runs fn(arg) on the window's thread: directly there, else posted to it.
void onThread(void (*fn)(LPARAM), LPARAM arg) {
  if (!state.window) return;
  if (onWindowThread())
    fn(arg);
  else
    PostMessageA(state.window, WM_RUN_ON_WINDOW_THREAD, reinterpret_cast<WPARAM>(fn), arg);
}

// The program's icon (resource 1, src/resources/vantrell.rc) at one size; the generic
// application icon in a program built without it (the tests).
HICON programIcon(int size) {
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, LR_SHARED);
  return icon ? static_cast<HICON>(icon) : LoadIcon(nullptr, IDI_APPLICATION);
}

// One monitor of EnumDisplayMonitors: its whole area and its work area, added to the list.
BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(monitor, &info)) {
    const RECT& a = info.rcMonitor;
    const RECT& w = info.rcWork;
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back({{a.left, a.top, a.right - a.left, a.bottom - a.top},
                                                              {w.left, w.top, w.right - w.left, w.bottom - w.top},
                                                              monitorDpi(monitor)});
  }
  return TRUE;
}

}  // namespace

bool create(const Layout& l, const Handlers& handlers) {
  state.handlers = handlers;
  state.dpi = l.dpi;
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "VantrellMain";
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hIcon = programIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON));
  RegisterClassExA(&windowClass);
  // Frameless: the page draws its own title bar and drives the window through Window commands.
  state.window = CreateWindowExA(WS_EX_APPWINDOW, "VantrellMain", l.caption.c_str(),
                                 WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU | WS_CLIPCHILDREN, l.window.x, l.window.y,
                                 l.window.width, l.window.height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!state.window) return false;
  makeSplash(l);
  if (!l.hidden) {
    ShowWindow(state.window, SW_SHOW);
    UpdateWindow(state.window);
  }
  if (handlers.created) handlers.created();
  return true;
}

void setLogo(const Image& image) {
  if (image.width <= 0 || image.height <= 0 || !state.logo) return;
  state.logoImage = image;
  showLogo();
}

void setLayout(const Layout& l) {
  if (!state.splash) return;
  state.dpi = l.dpi;
  MoveWindow(state.logo, l.logo.x, l.logo.y, l.logo.width, l.logo.height, TRUE);
  placeLabel(GetDlgItem(state.splash, titleId), l.title, l.fontName, state.titleFont);
  placeLabel(GetDlgItem(state.splash, statusId), l.status, l.fontName, state.statusFont);
  showLogo();
}

int runLoop() {
  MSG msg = {};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return msg.message == WM_QUIT ? int(msg.wParam) : 0;
}

intptr_t handle() { return reinterpret_cast<intptr_t>(state.window); }
intptr_t browserParent() { return handle(); }

Rect bounds() {
  RECT r = {};
  GetWindowRect(state.window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void screenSize(int& width, int& height) {
  width = GetSystemMetrics(SM_CXSCREEN);
  height = GetSystemMetrics(SM_CYSCREEN);
}

std::vector<Monitor> monitors() {
  std::vector<Monitor> out;
  EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool pointerPosition(int& x, int& y) {
  POINT p;
  if (!GetCursorPos(&p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

bool visible() { return state.window && IsWindowVisible(state.window); }

int dpi() { return windowDpi(); }
bool scalesItself() { return false; }

void hideSplash() {
  onThread([](LPARAM) { ShowWindow(state.splash, SW_HIDE); }, 0);
}

void setTitle(const std::string& title) { SetWindowTextA(state.window, title.c_str()); }

void setBounds(const Rect& r) {
  state.placing = true;
  MoveWindow(state.window, r.x, r.y, r.width, r.height, TRUE);
  state.placing = false;
}

void moveTo(int x, int y) {
  SetWindowPos(state.window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void hide() { ShowWindow(state.window, SW_HIDE); }

void minimize() { ShowWindow(state.window, SW_MINIMIZE); }

void runOnWindowThread(void (*fn)(void*), void* arg) {
  struct Call {
    void (*fn)(void*);
    void* arg;
  } call{fn, arg};
  auto run = [](LPARAM p) {
    auto* c = reinterpret_cast<Call*>(p);
    c->fn(c->arg);
  };
  if (!state.window || onWindowThread())
    run(reinterpret_cast<LPARAM>(&call));
  else
    SendMessageA(state.window, WM_RUN_ON_WINDOW_THREAD, reinterpret_cast<WPARAM>(+run),
                 reinterpret_cast<LPARAM>(&call));
}

bool placesItself() { return true; }
void dragMove() {}  // every move goes to coordinates here

bool inFront() {
  return state.window && IsWindowVisible(state.window) && !IsIconic(state.window) &&
         GetForegroundWindow() == state.window;
}

// The process that received the hotkey may take the foreground; tokens are a linux desktop's.
void bringForward(const std::string&) {
  onThread(
      [](LPARAM) {
        ShowWindow(state.window, IsIconic(state.window) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(state.window);
        BringWindowToTop(state.window);
        // The keyboard goes to the browser's window, the child that is not the splash: the
        // page is about to focus its search box for typing.
        for (HWND child = GetWindow(state.window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
          if (child != state.splash && IsWindowVisible(child)) {
            SetFocus(child);
            break;
          }
      },
      0);
}

void close() {
  onThread([](LPARAM) { DestroyWindow(state.window); }, 0);
}

}  // namespace mainwindow
