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

// Sizes kept in logical pixels, as the window system counts them at 100 %, 150 % and 200 %:
// to the nearest pixel, halves away from zero, never below the smallest window.
TEST(WindowScale, LogicalSizesInPhysicalPixels) {
  const struct {
    int logical, dpi, physical;
  } pixels[] = {
      {480, 96, 480}, {480, 144, 720}, {480, 192, 960},
      {16, 144, 24},  {48, 192, 96},   {167, 144, 251},  // 250.5: half up
      {-1, 144, -2},  // -1.5: half away from zero (the splash's labels start left of the panel)
      {1, 144, 2},    {0, 192, 0},     {33, 120, 41},  // 125 %: 41.25
      {480, 0, 480},  {480, -5, 480},                  // no DPI: 100 %
  };
  for (const auto& c : pixels) EXPECT_EQ(physicalPixels(c.logical, c.dpi), c.physical) << c.logical << "@" << c.dpi;

  const struct {
    int width, height, dpi, physicalWidth, physicalHeight;
  } windows[] = {
      {760, 480, 96, 760, 480},    {760, 480, 144, 1140, 720},
      {760, 480, 192, 1520, 960},  {421, 301, 144, 632, 452},  // 631.5 and 451.5: up
      {100, 100, 96, 420, 300},                                // the minimum, in logical pixels...
      {100, 100, 144, 630, 450},                               // ...so larger in physical ones
      {100, 100, 192, 840, 600},   {0, 0, 192, 840, 600},      // nothing asked: the minimum
      {1000, 200, 192, 2000, 600},                             // each side on its own
  };
  for (const auto& c : windows) {
    const mainwindow::Rect r = windowSizeForDpi(c.width, c.height, c.dpi);
    EXPECT_EQ(std::make_pair(r.width, r.height), std::make_pair(c.physicalWidth, c.physicalHeight))
        << c.width << "x" << c.height << "@" << c.dpi;
  }
}

// A size moved between monitors of different scales keeps its logical size.
TEST(WindowScale, RescaledBetweenMonitors) {
  EXPECT_EQ(rescaledPixels(1140, 144, 192), 1520);
  EXPECT_EQ(rescaledPixels(1520, 192, 96), 760);
  EXPECT_EQ(rescaledPixels(761, 96, 144), 1142);  // 1141.5
  EXPECT_EQ(rescaledPixels(760, 144, 144), 760);
  EXPECT_EQ(rescaledPixels(760, 0, 192), 1520);  // no DPI: 100 %
}
