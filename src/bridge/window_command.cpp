// Window commands (see window_command.h). "move" is not traced: the page sends it for every
// step of a drag.
#include "bridge/window_command.h"

#include <algorithm>

#include "bridge/command_table.h"
#include "bridge/settings.h"
#include "bridge/window_place.h"
#include "common/numbers.h"
#include "common/trace.h"
#include "platform/main_window.h"

int centred(int screenWidth, int width) { return int((double(screenWidth) - width) / 2); }

namespace {

// The page's pointer moves in logical pixels; the window moves in the window system's. What a
// step leaves over (a pixel and a half at 150 %) is carried into the next, so that the window
// keeps up with the pointer over a whole drag.
std::string move(const JsonMap& p) {
  if (!mainwindow::placesItself()) {  // a compositor moves windows by itself, the drag handed over
    mainwindow::dragMove();
    return {};
  }
  static long long carriedX = 0, carriedY = 0;  // in 96ths of a physical pixel
  const long long dpi = mainwindow::scalesItself() ? 96 : mainwindow::dpi();
  const long long x = textToInt(p.get("movementX")) * dpi + carriedX,
                  y = textToInt(p.get("movementY")) * dpi + carriedY;
  const int dx = int(x / 96), dy = int(y / 96);
  carriedX = x % 96;
  carriedY = y % 96;
  const mainwindow::Rect r = mainwindow::bounds();
  mainwindow::moveTo(r.x + dx, r.y);
  mainwindow::moveTo(r.x + dx, r.y + dy);
  return {};
}

std::string init(const JsonMap& p) {
  mainwindow::hideSplash();
  mainwindow::setTitle(p.get("title"));
  const int logicalWidth = int(textToInt(p.get("width"))), logicalHeight = int(textToInt(p.get("height")));
  int screenWidth = 0, screenHeight = 0;
  mainwindow::screenSize(screenWidth, screenHeight);
  // The page counts in logical pixels: the size is for the scale of the monitor the window
  // goes to, the screen's (where it is centred) unless a kept place on another one is taken.
  mainwindow::Rect size =
      windowSizeForDpi(logicalWidth, logicalHeight, coordinateDpiAt(screenWidth / 2, screenHeight / 2));
  const bool automatic = p.get("left") == "auto" && p.get("top") == "auto";
  int x = p.get("left") == "auto" ? centred(screenWidth, size.width) : int(textToInt(p.get("left")));
  int y = p.get("top") == "auto" ? centred(screenHeight, size.height) : int(textToInt(p.get("top")));
  // Centred at first; then where the user left the window, while it fits on the screen.
  int keptX = 0, keptY = 0;
  if (automatic && savedWindowPlace(keptX, keptY) && keptX >= 0 && keptY >= 0) {
    const mainwindow::Rect kept = windowSizeForDpi(logicalWidth, logicalHeight, coordinateDpiAt(keptX, keptY));
    if (keptX + kept.width <= screenWidth && keptY + kept.height <= screenHeight) {
      x = keptX;
      y = keptY;
      size = kept;
    }
  }
  mainwindow::setBounds({x, y, size.width, size.height});
  return {};
}

std::string close(const JsonMap&) {
  mainwindow::close();
  return {};
}

std::string hide(const JsonMap&) {
  mainwindow::hide();
  return {};
}

std::string min(const JsonMap&) {
  mainwindow::minimize();
  return {};
}

const Command commands[] = {
    {"init", init},
    {"close", close},
    {"hide", hide},
    {"min", min},
};

}  // namespace

std::string windowCommand(const std::string& fn, const JsonMap& p) {
  if (fn == "move") return move(p);
  traceInfo("[Native] Window::" + fn);
  return runCommand("Window", commands, fn, p, "");
}
