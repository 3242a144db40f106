// Window commands: where the window is placed.
#include <gtest/gtest.h>

#include "bridge/window_command.h"

TEST(WindowCommand, CentringTruncatesTowardZero) {
  EXPECT_EQ(centred(1366, 481), 442);
  EXPECT_EQ(centred(1920, 480), 720);
  EXPECT_EQ(centred(1080, 320), 380);
  EXPECT_EQ(centred(400, 481), -40);
}

// The window on the pointer's monitor, for a layout of two: a 1920 x 1080 monitor with a task
// bar of 40 at its foot, and a 1280 x 1024 one to its right, 100 higher.
#include "bridge/window_place.h"

namespace {
using mainwindow::Monitor;
using mainwindow::Rect;

const std::vector<Monitor> twoMonitors = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{1920, -100, 1280, 1024}, {1920, -100, 1280, 1024}},
};
}  // namespace

TEST(WindowPlace, TheMonitorHoldingThePointerElseTheNearest) {
  const struct {
    int x, y, monitor;
  } cases[] = {
      {0, 0, 0},       {1919, 1079, 0}, {1920, 0, 1},
      {3199, -100, 1}, {2500, 1000, 1},  // below the second monitor's foot: nearest to it
      {1800, 1200, 0},                   // below the first's, close to the corner both share: nearer to the first
      {-50, 500, 0},   {4000, 300, 1},  {1950, -150, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(monitorAt(twoMonitors, c.x, c.y), c.monitor) << c.x << "," << c.y;
  EXPECT_EQ(monitorAt({}, 10, 10), -1);
}

TEST(WindowPlace, CentredOrKeptAndAlwaysInsideTheWorkArea) {
  const Rect kept = {3000, 700, 0, 0}, keptAbove = {2000, -400, 0, 0}, keptInside = {2100, 50, 0, 0};
  const struct {
    int monitor, width, height;
    const Rect* kept;
    Rect expected;
  } cases[] = {
      {0, 760, 480, nullptr, {580, 280, 760, 480}},       // centred above the task bar
      {1, 760, 480, nullptr, {2180, 172, 760, 480}},      // centred on the second
      {1, 760, 480, &keptInside, {2100, 50, 760, 480}},   // where the user left it there
      {1, 760, 480, &kept, {2440, 444, 760, 480}},        // kept partly off the monitor: pulled in
      {1, 760, 480, &keptAbove, {2000, -100, 760, 480}},  // above the monitor's top: down to it
      {0, 2400, 1200, nullptr, {0, 0, 1920, 1040}},       // larger than the work area: made to fit
  };
  for (const auto& c : cases) {
    const Rect r = placeOnMonitor(twoMonitors[size_t(c.monitor)].workArea, c.width, c.height, c.kept);
    EXPECT_EQ(r.x, c.expected.x) << c.monitor << " " << c.width;
    EXPECT_EQ(r.y, c.expected.y) << c.monitor << " " << c.width;
    EXPECT_EQ(r.width, c.expected.width) << c.monitor << " " << c.width;
    EXPECT_EQ(r.height, c.expected.height) << c.monitor << " " << c.width;
  }
}

// A place is kept for one monitor of one layout: the same monitor beside another one is
// another layout.
TEST(WindowPlace, PlacesAreKeptPerMonitorOfALayout) {
  EXPECT_EQ(placeKey(twoMonitors, 1), "1920x1080+0+0|1280x1024+1920+-100#1");
  EXPECT_NE(placeKey(twoMonitors, 0), placeKey(twoMonitors, 1));
  EXPECT_NE(placeKey({twoMonitors[0]}, 0), placeKey(twoMonitors, 0));
}
