// The program's one top-level window: a splash panel that covers the client area until the
// page is ready, and the area where the browser host puts its browser. The window belongs to
// the thread that made it. Every browser host answers page calls on that thread, so the page's
// commands reach the window directly; runOnWindowThread takes a caller on any other thread
// there, and closing and the splash are posted there.
//
// Scale: 96 dots per inch is 100 %. On win32 the program is per-monitor DPI aware: every
// coordinate and size here is in the monitors' physical pixels, and the core converts the
// logical sizes it keeps. GDK scales by itself: its coordinates are logical, and a DPI above
// 96 says only how finely it draws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mainwindow {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Label {
  Rect place;
  int fontHeight = 0;   // pixels
  uint32_t color = 0;   // 0xRRGGBB
  std::string text;
};

struct Layout {
  Rect window;
  std::string caption;
  Rect logo;
  uint32_t background = 0;  // of the splash panel, its logo box and labels
  std::string fontName;     // preferred; a font with Chinese glyphs stands in when missing
  Label title, status;
  bool hidden = false;  // made but not shown: a start with the session waits in the background
  int dpi = 96;         // what the sizes above are for: the logo is drawn scaled to it
};

// 8-bit RGBA pixels, row by row; a picture for 96 DPI, drawn larger where the scale is.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

struct Handlers {
  void (*created)() = nullptr;                    // runs inside create(), window shown
  void (*sizeChanged)(int clientWidth, int clientHeight) = nullptr;
  void (*destroying)() = nullptr;                 // once, before the window is gone
  // The window moved to a monitor of another scale and has taken the size the system
  // suggested; the splash is to be laid out for `dpi` (setLayout). win32 only.
  void (*dpiChanged)(int dpi) = nullptr;
};

bool create(const Layout& layout, const Handlers& handlers);
void setLogo(const Image& image);
// The splash panel laid out anew (its window rectangle is not used): after a change of scale.
void setLayout(const Layout& layout);
// Until the window is gone (0), or until the browser host ends the loop with a code of its own
// (win32: WM_QUIT), which becomes the program's exit code.
int runLoop();

intptr_t handle();         // the native window (HWND / X11 window id)
intptr_t browserParent();  // what the browser host is given as the browser's parent
Rect bounds();             // outer frame, screen coordinates
void screenSize(int& width, int& height);

// The monitors of the desktop: each one's whole area and the part of it windows may use
// (less the panels and task bar), screen coordinates. Empty where the window system keeps
// them to itself.
struct Monitor {
  Rect area, workArea;
  int dpi = 96;  // the monitor's scale (96 is 100 %)
};
std::vector<Monitor> monitors();
// Where the mouse pointer is, screen coordinates; false where the window system does not say
// (a Wayland compositor tells no client where the pointer is outside its windows).
bool pointerPosition(int& x, int& y);
// Whether the window is shown (not hidden; minimised counts as shown).
bool visible();
// The scale the window is drawn at: its monitor's DPI (win32; the system's, else 96, where
// the system cannot say per monitor), or 96 times GDK's scale factor (linux).
int dpi();
// True where the window system scales by itself and takes logical coordinates (GDK): sizes
// are then given as they are kept, never converted for the DPI.
bool scalesItself();

void hideSplash();
void setTitle(const std::string& title);
void setBounds(const Rect& r);  // in one move
void moveTo(int x, int y);
// False where the window system keeps placement to itself (a Wayland compositor): moves to
// coordinates are then ignored, and a drag of the window goes through dragMove().
bool placesItself();
// Hands the pointer drag now under way to the window system, which moves the window with it.
void dragMove();
void hide();
void minimize();
// Runs fn(arg) on the window's thread and returns once it has run (directly when called
// there, or when there is no window or loop yet).
void runOnWindowThread(void (*fn)(void*), void* arg);

// Shown, not minimised and the active window of the desktop.
bool inFront();
// Shows the window (restored when minimised), raises it and gives it the keyboard. A start's
// activation token (Wayland's xdg-activation, X11's startup id; may be empty) is what lets
// the desktop give the focus to a window the user did not click.
void bringForward(const std::string& activationToken);
void close();  // destroys the window; the loop then ends

}  // namespace mainwindow
