// The files service: a whole file or none, whatever was there before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/paths.h"
#include "platform/files.h"
#include "test_support.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Files, CreateWholeWritesANewFileOnceAndLeavesNothingBeside) {
  const std::string dir = freshTestDir();
  const std::string path = paths::join(dir, "Data.db");
  const std::string bytes("one\0two", 7);
  ASSERT_TRUE(files::createWhole(path, bytes.data(), bytes.size()));
  EXPECT_EQ(contents(path), bytes);
  // A file already there is never replaced: another process made it first.
  EXPECT_FALSE(files::createWhole(path, "other", 5));
  EXPECT_EQ(contents(path), bytes);
  // No folder, no file.
  EXPECT_FALSE(files::createWhole(paths::join(dir, "missing/Data.db"), "x", 1));
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() == "Data.db" ? 0 : 1;
  EXPECT_EQ(entries, 0u);
}
