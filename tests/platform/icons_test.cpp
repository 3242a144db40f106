// Icons as PNG by the kind of icon asked for, for files, folders, programs and launchers, and
// for a path that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "common/paths.h"
#include "dropimport/import.h"
#include "platform/icons.h"
#include "test_support.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {
class Icons : public GraphicsTest {};
}  // namespace

TEST_F(Icons, IconSizeFollowsTheKindAndUnknownKindsAreExtraLarge) {
  const std::string existing = std::filesystem::absolute(::testing::TempDir()).string();  // a folder
  for (auto [kind, size] :
       std::vector<std::pair<int, int>>{{0, 32}, {1, 48}, {2, 48}, {3, 16}, {4, 256}, {5, 48}, {-1, 48}, {99, 48}}) {
    Png png = decode(icons::extractIconPng(existing, kind));
    EXPECT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(size, size, 8, 6))
        << "kind " << kind;
  }
}

// At any size, for a screen's scale: the picture is that size, and a larger one is drawn
// over all of it (never a small icon in a corner of a large square).
TEST_F(Icons, IconsAtTheSizeTheScaleNeeds) {
  const std::string folder = std::filesystem::absolute(::testing::TempDir()).string();
  for (auto [asked, size] : std::vector<std::pair<int, int>>{{16, 16}, {48, 48}, {72, 72}, {96, 96}, {0, 48}}) {
    Png png = decode(icons::extractIconPngAt(folder, asked));
    ASSERT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(size, size, 8, 6))
        << "size " << asked;
    int right = 0, bottom = 0;  // the drawing's extent
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (alphaAt(png, x, y) > 0) {
          right = std::max(right, x + 1);
          bottom = std::max(bottom, y + 1);
        }
    EXPECT_GT(std::max(right, bottom), size * 3 / 4) << "size " << asked;
  }
}

TEST_F(Icons, AMissingPathStillGivesAPicture) {
  const std::string missing = paths::join(freshTestDir(), "no such file.xyz");
  Png png = decode(icons::extractIconPng(missing, 2));
  ASSERT_EQ(png.width, 48);
  int covered = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) covered += alphaAt(png, x, y) > 0;
  EXPECT_GT(covered, 0);
}

#ifdef _WIN32
// Where a program's icon does not reach, the picture is transparent.
TEST_F(Icons, AProgramIconHasTransparentCorners) {
  const char* root = std::getenv("SystemRoot");
  ASSERT_NE(root, nullptr);
  const std::string notepad = std::string(root) + "\\system32\\notepad.exe";
  const std::string programIcon = icons::extractIconPng(notepad, 2);
  Png png = decode(programIcon);
  ASSERT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(48, 48, 8, 6));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {47, 0}, {0, 47}, {47, 47}})
    EXPECT_EQ(alphaAt(png, x, y), 0);
}
#endif

#ifndef _WIN32
// What a file manager shows: launchers their Icon=, programs the executable icon, folders the
// folder icon; each differs from a plain file's.
TEST_F(Icons, LinuxIconsFollowTheKindOfFile) {
  const std::string dir = freshTestDir();
  const std::string page = dir + "/page.png", launcher = dir + "/tool.desktop";
  const std::string plain = dir + "/plain", program = dir + "/program", folder = dir + "/folder";
  std::ofstream(page, std::ios::binary)
      .write(reinterpret_cast<const char*>(default_icon), std::streamsize(default_icon_size));
  std::ofstream(launcher) << "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\nIcon=" + page + "\n";
  std::ofstream(plain) << "#!/bin/sh\n";
  std::ofstream(program) << "#!/bin/sh\n";
  ::chmod(program.c_str(), 0755);
  std::filesystem::create_directory(folder);

  EXPECT_EQ(decode(icons::extractIconPng(launcher, 2)).rgba,
            decode(std::string(reinterpret_cast<const char*>(default_icon), default_icon_size)).rgba);
  const std::string plainIcon = icons::extractIconPng(plain, 2);
  EXPECT_EQ(decode(plainIcon).width, 48);
  EXPECT_NE(icons::extractIconPng(program, 2), plainIcon);
  EXPECT_NE(icons::extractIconPng(folder, 2), plainIcon);
  EXPECT_NE(icons::extractIconPng(folder, 2), icons::extractIconPng(program, 2));
}
#endif
