// Window commands (see window_command.h). "move" is not traced: the page sends it for every
// step of a drag.
#include "bridge/window_command.h"

#include <algorithm>

#include "bridge/command_table.h"
#include "bridge/settings.h"
#include "common/numbers.h"
#include "common/trace.h"
#include "platform/main_window.h"

int centred(int screenWidth, int width) { return int((double(screenWidth) - width) / 2); }

namespace {

// The smallest window the page's title bar fits in: its buttons never leave the window.
constexpr int minWidth = 420, minHeight = 300;

}  // namespace

namespace {

std::string move(const JsonMap& p) {
  if (!mainwindow::placesItself()) {  // a compositor moves windows by itself, the drag handed over
    mainwindow::dragMove();
    return {};
  }
  const mainwindow::Rect r = mainwindow::bounds();
  const int dx = int(textToInt(p.get("movementX"))), dy = int(textToInt(p.get("movementY")));
  mainwindow::moveTo(r.x + dx, r.y);
  mainwindow::moveTo(r.x + dx, r.y + dy);
  return {};
}

std::string init(const JsonMap& p) {
  mainwindow::hideSplash();
  mainwindow::setTitle(p.get("title"));
  const int width = std::max(minWidth, int(textToInt(p.get("width"))));
  const int height = std::max(minHeight, int(textToInt(p.get("height"))));
  int screenWidth = 0, screenHeight = 0;
  mainwindow::screenSize(screenWidth, screenHeight);
  int x = p.get("left") == "auto" ? centred(screenWidth, width) : int(textToInt(p.get("left")));
  int y = p.get("top") == "auto" ? centred(screenHeight, height) : int(textToInt(p.get("top")));
  // Centred at first; then where the user left the window, while it fits on the screen.
  int keptX = 0, keptY = 0;
  if (p.get("left") == "auto" && p.get("top") == "auto" && savedWindowPlace(keptX, keptY) && keptX >= 0 && keptY >= 0 &&
      keptX + width <= screenWidth && keptY + height <= screenHeight) {
    x = keptX;
    y = keptY;
  }
  mainwindow::setBounds({x, y, width, height});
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
