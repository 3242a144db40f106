// A fresh, empty folder per test, under the test temp directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline std::string freshTestDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("vantrell_" + std::string(info->test_suite_name()) + "_" + info->name() + tag);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return std::filesystem::absolute(dir).string();
}
