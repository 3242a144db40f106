// Fresh per-test places under the test temp directory: a folder, a host log.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// An empty log file for the test host, named after the test (CTest runs tests side by side),
// and the host pointed at it. Returns its path.
inline std::string freshHostLog(const std::string& prefix) {
  std::string log = ::testing::TempDir() + prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
  std::remove(log.c_str());
#ifdef _WIN32
  _putenv_s("VANTRELL_TESTHOST_LOG", log.c_str());
#else
  setenv("VANTRELL_TESTHOST_LOG", log.c_str(), 1);
#endif
  return log;
}

inline std::string freshTestDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                              ("vantrell_" + std::string(info->test_suite_name()) + "_" + info->name() + tag);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return std::filesystem::absolute(dir).string();
}
