// The window on the pointer's monitor. The places kept per monitor live in memory for the run,
// read once from the settings file (member "places": "KEY=X,Y;KEY=X,Y") and written back only
// when one changes, so that showing the window reads no file.
#include "bridge/window_place.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "bridge/settings.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/scale.h"

using mainwindow::Monitor;
using mainwindow::Rect;

namespace {

// Half-open on both axes: an area at x 0 and 1920 wide holds x 0 to 1919, so x 1920 belongs to the
// monitor that starts there.
bool contains(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

// Squared distance from the point to the rectangle (0 inside).
long long distance(const Rect& r, int x, int y) {
  // On each axis the gap is measured to the nearest pixel inside, the last column being r.x +
  // r.width - 1: with r.x 0, width 1920 and x 2000, dx is 81. The squares are taken in long long
  // so that large coordinates do not overflow int.
  const long long dx = x < r.x ? r.x - x : x >= r.x + r.width ? x - (r.x + r.width - 1) : 0;
  const long long dy = y < r.y ? r.y - y : y >= r.y + r.height ? y - (r.y + r.height - 1) : 0;
  return dx * dx + dy * dy;
}

// Moves the span [position, position + size) inside [start, start + length). The max comes last,
// so a span longer than the range is put at start. With start 0, length 1920 and size 800,
// position 1500 becomes 1120.
int clampInto(int position, int size, int start, int length) {
  return std::max(start, std::min(position, start + length - size));
}

// The state shared by load, keep, placeAtPointer and the setting functions for the whole run.
struct Places {
  std::string loadedFor;  // the program folder whose settings these are
  bool atPointer = true;
  // Placement key from placeKey, mapped to the window's x and y in the window system's pixels.
  std::map<std::string, std::pair<int, int>> kept;
};
Places places;

// Each public function here calls this first. The file is read again only when runDirectory has
// changed or is still empty.
void load() {
  if (places.loadedFor == runDirectory && !runDirectory.empty()) return;
  // Starting from a fresh Places drops the places and the setting read for an earlier folder.
  places = Places();
  places.loadedFor = runDirectory;
  // Any text other than "0" leaves placing at the pointer on.
  places.atPointer = settingText("atPointer") != "0";
  const std::string text = settingText("places");
  // Entries are split at ';', and the last one runs to the end of the text. An entry with no '='
  // or no ',' after it is skipped, and a later entry with the same key overwrites an earlier one.
  // For example, "K=10,-20" keeps {10, -20} under "K".
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(start, end - start);
    // The comma is looked for after the '=', so a key's text is never cut at a comma.
    const size_t equals = entry.find('='), comma = entry.find(',', equals);
    if (equals != std::string::npos && comma != std::string::npos)
      places.kept[entry.substr(0, equals)] = {int(textToInt(entry.substr(equals + 1, comma - equals - 1))),
                                              int(textToInt(entry.substr(comma + 1)))};
    start = end + 1;
  }
}

// Writes the whole map again, in key order, as "KEY=X,Y" joined by ';'.
void store() {
  std::string text;
  for (const auto& [key, place] : places.kept)
    text += (text.empty() ? "" : ";") + key + "=" + std::to_string(place.first) + "," + std::to_string(place.second);
  storeSetting("places", text);
}

// The monitor the window is on (by its centre), and the place it keeps there.
void keep(const std::vector<Monitor>& monitors, const Rect& window) {
  // The window's centre picks the monitor. monitorAt falls back to the nearest monitor, so on is
  // -1 only when there are no monitors.
  const int on = monitorAt(monitors, window.x + window.width / 2, window.y + window.height / 2);
  if (on < 0 || window.width <= 0) return;
  auto& place = places.kept[placeKey(monitors, on)];
  // An unchanged place returns before store, so the settings file is written only when a place
  // moves.
  if (place == std::make_pair(window.x, window.y)) return;
  place = {window.x, window.y};
  store();
}

}  // namespace

// The minimum is applied to the logical size before conversion, so it grows with the monitor's
// scale.
Rect windowSizeForDpi(int logicalWidth, int logicalHeight, int dpi) {
  return {0, 0, physicalPixels(std::max(minWindowWidth, logicalWidth), dpi),
          physicalPixels(std::max(minWindowHeight, logicalHeight), dpi)};
}

// Asks for the monitor list on every call, so a changed layout is seen at once.
int coordinateDpiAt(int x, int y) {
  if (mainwindow::scalesItself()) return 96;
  const std::vector<Monitor> monitors = mainwindow::monitors();
  const int on = monitorAt(monitors, x, y);
  return on >= 0 ? monitors[size_t(on)].dpi : mainwindow::dpi();
}

// A containing monitor wins in list order. Failing that, the smallest distance wins, and ties go
// to the earlier monitor because the test is a strict <. An empty list gives -1.
int monitorAt(const std::vector<Monitor>& monitors, int x, int y) {
  int best = -1;
  long long bestDistance = LLONG_MAX;
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (contains(monitors[i].area, x, y)) return int(i);
    const long long d = distance(monitors[i].area, x, y);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

// The window is shrunk to the work area first, then placed and clamped. For example, work
// {0,0,1920,1040} and 800 x 600 with nothing kept give x 560, y 220. A kept x of 1500 becomes
// 1120. Only kept's x and y are read.
Rect placeOnMonitor(const Rect& work, int width, int height, const Rect* kept) {
  Rect r;
  r.width = std::min(width, work.width);
  r.height = std::min(height, work.height);
  r.x = kept ? kept->x : work.x + (work.width - r.width) / 2;
  r.y = kept ? kept->y : work.y + (work.height - r.height) / 2;
  r.x = clampInto(r.x, r.width, work.x, work.width);
  r.y = clampInto(r.y, r.height, work.y, work.height);
  return r;
}

// Two monitors give for example "1920x1080+0+0|2560x1440+1920+0#1". Moving, resizing, adding or
// reordering any monitor changes every key, so places kept under another layout are not used.
std::string placeKey(const std::vector<Monitor>& monitors, int index) {
  std::string key;
  for (const Monitor& m : monitors)
    key += (key.empty() ? "" : "|") + std::to_string(m.area.width) + "x" + std::to_string(m.area.height) + "+" +
           std::to_string(m.area.x) + "+" + std::to_string(m.area.y);
  return key + "#" + std::to_string(index);
}

// Returns without moving when the window system places windows itself, when the setting is off,
// when the pointer or a monitor can't be found, when the window has no size, or when the window is
// already on the pointer's monitor.
void placeAtPointer() {
  if (!mainwindow::placesItself()) return;
  load();
  if (!places.atPointer) return;
  int x = 0, y = 0;
  if (!mainwindow::pointerPosition(x, y)) return;
  const std::vector<Monitor> monitors = mainwindow::monitors();
  const int target = monitorAt(monitors, x, y);
  if (target < 0) return;
  const Rect now = mainwindow::bounds();
  if (now.width <= 0 || now.height <= 0) return;
  if (monitorAt(monitors, now.x + now.width / 2, now.y + now.height / 2) == target) return;  // there already
  // This must come before the lookup below, so that the monitor being left gets its place stored
  // first.
  keep(monitors, now);  // the place it leaves is where it comes back to on that monitor
  const auto kept = places.kept.find(placeKey(monitors, target));
  Rect keptPlace;
  // Only x and y are filled in; placeOnMonitor ignores kept's width and height.
  if (kept != places.kept.end()) keptPlace = {kept->second.first, kept->second.second, 0, 0};
  // The same logical size on a monitor of another scale (GDK's sizes are logical already).
  const int from = monitorAt(monitors, now.x + now.width / 2, now.y + now.height / 2);
  const int fromDpi = mainwindow::scalesItself() || from < 0 ? 96 : monitors[size_t(from)].dpi;
  const int toDpi = mainwindow::scalesItself() ? 96 : monitors[size_t(target)].dpi;
  // Converting from the monitor being left to the target's DPI keeps the window's logical size the
  // same.
  const int width = rescaledPixels(now.width, fromDpi, toDpi), height = rescaledPixels(now.height, fromDpi, toDpi);
  const Rect r = placeOnMonitor(monitors[size_t(target)].workArea, width, height,
                                kept != places.kept.end() ? &keptPlace : nullptr);
  // When the size is unchanged, the window is only moved and not resized.
  if (r.width == now.width && r.height == now.height)
    mainwindow::moveTo(r.x, r.y);
  else
    mainwindow::setBounds(r);
}

bool placingAtPointer() {
  load();
  return places.atPointer;
}

// The value held in memory changes only after storeSetting succeeds, so after a failed write
// (which returns false) memory still matches the file. Setting the current value again writes
// nothing and returns true.
bool setPlacingAtPointer(bool on) {
  load();
  if (on == places.atPointer) return true;
  if (!storeSetting("atPointer", on ? "1" : "0")) return false;
  places.atPointer = on;
  return true;
}
