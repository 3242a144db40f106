// The test host's browser: the event handler it was given, the child window that stands for
// the browser, the exports about browsers, frames, requests and the command line, and what
// the script asks of the program's window and of the keyboard.
//
// elibCreateBrowser does what a browser host does when its browser appears: the command
// line goes to event 1, a child window is made in the program's window, the browser goes to
// event 10, the page address passes event 3, and the script of VANTRELL_TESTHOST_SCRIPT
// starts running from the program's message loop.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "testhost.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#endif

using host::Handle;

namespace {

Handle browserHandle = 0, frameHandle = 0;
intptr_t browserWindow = 0;  // HWND / GtkWidget* of the child standing for the browser
intptr_t parentWindow = 0;   // what the program gave as the browser's parent
std::map<Handle, std::string> requestUrls;

void makeBrowserWindow(intptr_t parent, int width, int height) {
#ifdef _WIN32
  HWND child = CreateWindowExA(0, "STATIC", "browser", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                               reinterpret_cast<HWND>(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
  browserWindow = reinterpret_cast<intptr_t>(child);
#else
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, 1, 1);
  gtk_container_add(GTK_CONTAINER(reinterpret_cast<GtkWidget*>(parent)), area);
  gtk_widget_show(area);
  browserWindow = reinterpret_cast<intptr_t>(area);
#endif
}

}  // namespace

int32_t navigate(const std::string& url) {
  auto op = host::eventOperation<host::BeforeNavigationOp>(eventHandler(), host::BeforeNavigationOperation);
  if (!op) return -1;
  Handle h = newHandle();
  requestUrls[h] = url;
  host::Object request = makeObject(host::RequestClass, h);
  int32_t verdict = op(eventHandler(), 0, 0, &request, 0, 0);
  requestUrls.erase(h);
  return verdict;
}

#ifdef _WIN32
static HWND topWindow() { return GetAncestor(reinterpret_cast<HWND>(parentWindow), GA_ROOT); }

void resizeWindow(int width, int height) {
  SetWindowPos(topWindow(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool windowInFront() { return GetForegroundWindow() == topWindow(); }

// Virtual keys of "ctrl+alt+space" and the like, modifiers first; empty for an unknown name.
static std::vector<WORD> virtualKeys(const std::string& combination) {
  std::vector<WORD> keys;
  size_t start = 0;
  while (start <= combination.size()) {
    size_t plus = combination.find('+', start);
    if (plus == std::string::npos) plus = combination.size();
    const std::string name = combination.substr(start, plus - start);
    if (name == "ctrl") keys.push_back(VK_CONTROL);
    else if (name == "alt") keys.push_back(VK_MENU);
    else if (name == "shift") keys.push_back(VK_SHIFT);
    else if (name == "win") keys.push_back(VK_LWIN);
    else if (name == "space") keys.push_back(VK_SPACE);
    else if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
      keys.push_back(WORD(std::toupper(name[0])));
    else return {};
    start = plus + 1;
  }
  return keys;
}

bool pressKeys(const std::string& combination) {
  const std::vector<WORD> keys = virtualKeys(combination);
  if (keys.empty()) return false;
  std::vector<INPUT> inputs;
  for (WORD vk : keys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    inputs.push_back(in);
  }
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = *it;
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  return SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool holdKeys(const std::string& combination) {
  std::vector<WORD> keys = virtualKeys(combination);
  if (keys.empty()) return false;
  const WORD key = keys.back();
  UINT modifiers = 0;
  for (size_t i = 0; i + 1 < keys.size(); ++i)
    modifiers |= keys[i] == VK_CONTROL ? MOD_CONTROL
                 : keys[i] == VK_MENU  ? MOD_ALT
                 : keys[i] == VK_SHIFT ? MOD_SHIFT
                                       : MOD_WIN;
  static int nextId = 0xB000;
  return RegisterHotKey(nullptr, nextId++, modifiers, key);
}

// As Windows tells a per-monitor aware window that it went onto a monitor of another scale
// (WM_DPICHANGED, the rectangle it suggests); then what the splash panel holds: each child's
// size, and the picture's of one that shows a bitmap.
std::string changeScale(int dpi, int x, int y, int width, int height) {
  RECT suggested = {x, y, x + width, y + height};
  SendMessageA(topWindow(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  std::string text;
  HWND splash = FindWindowExA(topWindow(), nullptr, "VantrellSplash", nullptr);
  for (HWND c = splash ? GetWindow(splash, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r = {};
    GetWindowRect(c, &r);
    text += " " + num(r.right - r.left) + "x" + num(r.bottom - r.top);
    BITMAP b = {};
    HGDIOBJ image = reinterpret_cast<HGDIOBJ>(SendMessageA(c, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (image && GetObjectA(image, sizeof b, &b)) text += "(" + num(b.bmWidth) + "x" + num(b.bmHeight) + ")";
  }
  return text.empty() ? "no splash" : "splash" + text;
}

std::string windowState() {
  HWND w = topWindow();
  RECT r = {};
  GetWindowRect(w, &r);
  return num(r.left) + " " + num(r.top) + " " + num(r.right - r.left) + " " + num(r.bottom - r.top) + " " +
         (IsWindowVisible(w) ? "visible" : "hidden") + " " + (IsIconic(w) ? "iconic" : "normal");
}
#else
static GtkWidget* topWindow() { return gtk_widget_get_toplevel(reinterpret_cast<GtkWidget*>(parentWindow)); }

void resizeWindow(int width, int height) { gtk_window_resize(GTK_WINDOW(topWindow()), width, height); }

bool windowInFront() { return gtk_window_is_active(GTK_WINDOW(topWindow())); }

// GDK follows a change of scale by itself.
std::string changeScale(int, int, int, int, int) { return "unsupported"; }

// Keyboard input comes from xdotool on linux.
bool pressKeys(const std::string&) { return false; }
bool holdKeys(const std::string&) { return false; }

std::string windowState() {
  GdkWindow* w = gtk_widget_get_window(topWindow());
  if (!w) return "none";
  int x = 0, y = 0;
  gdk_window_get_origin(w, &x, &y);  // asks the X server
  bool viewable = gdk_window_is_viewable(w);
  bool iconic = gdk_window_get_state(w) & GDK_WINDOW_STATE_ICONIFIED;
  return num(x) + " " + num(y) + " " + num(gdk_window_get_width(w)) + " " + num(gdk_window_get_height(w)) + " " +
         (viewable ? "visible" : "hidden") + " " + (iconic ? "iconic" : "normal");
}
#endif

EXPORT int32_t ELIB_CALL elibBasisInterface(int32_t version, const host::Settings* settings, void* handler,
                                            int32_t zero) {
  takeBasisInterface(version, settings, handler, zero);
  return 1;
}

EXPORT int32_t ELIB_CALL elibCreateBrowser(const char* url, intptr_t parent, int32_t a, int32_t b, int32_t c,
                                           int32_t d, int32_t width, int32_t height) {
  // The address arrives as UTF-8 and is logged as it came.
  logLine(std::string("elibCreateBrowser ") + (url ? "\"" + std::string(url) + "\"" : "null") + " " + num(a) + " " +
          num(b) + " " + num(c) + " " + num(d) + " " + num(width) + " " + num(height));
  void* events = eventHandler();
  if (!events) return 0;
  parentWindow = parent;
  host::Object commandLine = makeObject(host::CommandLineClass, newHandle());
  host::eventOperation<host::CommandLineOp>(events, host::CommandLineOperation)(events, &commandLine);
  makeBrowserWindow(parent, width, height);
  browserHandle = newHandle();
  host::Object browser = makeObject(host::BrowserClass, browserHandle);
  host::eventOperation<host::BrowserCreatedOp>(events, host::BrowserCreatedOperation)(events, &browser);
  logLine("verdict " + std::string(url ? url : "") + " " + num(navigate(url ? url : "")));
  const char* script = std::getenv("VANTRELL_TESTHOST_SCRIPT");
  if (script && *script) startScript(script);
  return 1;
}

EXPORT void ELIB_CALL elibNotifyMoveOrResizeStarted(int32_t a, int32_t b, int32_t width, int32_t height) {
  logLine("elibNotifyMoveOrResizeStarted " + num(a) + " " + num(b) + " " + num(width) + " " + num(height));
#ifdef _WIN32
  if (browserWindow) MoveWindow(reinterpret_cast<HWND>(browserWindow), 0, 0, width, height, TRUE);
#endif
}

EXPORT void ELIB_CALL elibQuit() { logLine("elibQuit"); }

EXPORT void ELIB_CALL elibAddCmdAppendSwitchWithValue(Handle h, const char* name, const char* value) {
  logLine("elibAddCmdAppendSwitchWithValue " + num(h) + " " + quoted(name) + " " + quoted(value));
}

EXPORT int32_t ELIB_CALL elibGetRequestURL(Handle h, char* buffer, int32_t capacity) {
  logLine("elibGetRequestURL " + num(h) + " " + num(capacity));
  auto u = requestUrls.find(h);
  return u == requestUrls.end() ? 0 : host::writeText(u->second, buffer, capacity);
}

EXPORT intptr_t ELIB_CALL elibGetWindowHandle(Handle h) {
  logLine("elibGetWindowHandle " + num(h));
  return h == browserHandle ? browserWindow : 0;
}

EXPORT void ELIB_CALL elibGetBrowserObject(intptr_t window, void* wrapper) {
  logLine("elibGetBrowserObject " + std::string(window == browserWindow ? "browser" : "unknown"));
  if (wrapper && window == browserWindow && browserHandle) static_cast<host::Object*>(wrapper)->handle = browserHandle;
}

EXPORT void ELIB_CALL elibGetMainFrame(Handle h, void* wrapper) {
  logLine("elibGetMainFrame " + num(h));
  if (!frameHandle) frameHandle = newHandle();
  if (wrapper && h == browserHandle) static_cast<host::Object*>(wrapper)->handle = frameHandle;
}

EXPORT void ELIB_CALL elibExecuteJavaScript(Handle h, const char* script) {
  logLine("elibExecuteJavaScript " + num(h) + " " + quoted(script));
}
