// Where the main window opens when the hotkey or a later start shows it: on the monitor that
// holds the mouse pointer, at its kept size, where the user last left it on that monitor (in
// that layout of monitors), else centred there; always inside that monitor's work area. A
// window already on the pointer's monitor stays where it is; one that leaves a monitor keeps
// its place there for its return. Where the window system places
// windows itself (a Wayland compositor) nothing is moved.
//
// Sizes are kept in logical pixels (96 to the inch: the page's, the minimum's) and turned into
// the window system's pixels here, at the boundary (see main_window.h on scale).
#pragma once
#include <string>
#include <vector>

#include "common/scale.h"
#include "platform/main_window.h"

// The smallest window the page's title bar fits in, logical pixels: its buttons never leave it.
constexpr int minWindowWidth = 420, minWindowHeight = 300;

// The window's size for a page's request in logical pixels: at least the minimum, then in
// physical pixels for `dpi` (only x and y of the result are left 0).
mainwindow::Rect windowSizeForDpi(int logicalWidth, int logicalHeight, int dpi);

// The DPI sizes are to be converted with: 96 where the window system scales by itself, else
// that of the monitor holding (x, y), else the window's own.
int coordinateDpiAt(int x, int y);

// The monitor holding the point, else the one nearest to it; -1 when there are none.
int monitorAt(const std::vector<mainwindow::Monitor>& monitors, int x, int y);

// A window `width` x `height` on a monitor whose work area is `work`: at `kept` (its x and y)
// when given, else centred; then moved, and shrunk where it is larger, to lie wholly inside.
mainwindow::Rect placeOnMonitor(const mainwindow::Rect& work, int width, int height, const mainwindow::Rect* kept);

// The name a place is kept under: the layout (every monitor's area) and which monitor of it.
std::string placeKey(const std::vector<mainwindow::Monitor>& monitors, int index);

// Before the window is shown for the user: onto the pointer's monitor, unless the setting
// "atPointer" is "0".
void placeAtPointer();

// The setting: on unless the settings file says "atPointer":"0".
bool placingAtPointer();
bool setPlacingAtPointer(bool on);
