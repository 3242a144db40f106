// Window commands: where the window is placed.
#include <gtest/gtest.h>

#include "bridge/window_command.h"

TEST(WindowCommand, CentringTruncatesTowardZero) {
  EXPECT_EQ(centred(1366, 481), 442);
  EXPECT_EQ(centred(1920, 480), 720);
  EXPECT_EQ(centred(1080, 320), 380);
  EXPECT_EQ(centred(400, 481), -40);
}
