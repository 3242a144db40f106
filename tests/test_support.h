// What the tests share: fresh per-test places under the test temp directory (a folder, a
// host log), reading a file whole or by lines, and a recorder of the trace sinks.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/trace.h"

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

// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Records what the trace sinks receive from its construction until stop() or its end. One
// recorder at a time: the sinks have one observer.
class TraceRecorder {
public:
  TraceRecorder() {
    current() = this;
    setTraceObserver(&TraceRecorder::record);
  }
  ~TraceRecorder() { stop(); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  void stop() {
    if (current() != this) return;
    setTraceObserver(nullptr);
    current() = nullptr;
  }

  std::vector<std::string> infos, errors;
  std::vector<std::string> all;  // both, in order, as "info TEXT" and "error TEXT"

private:
  static TraceRecorder*& current() {
    static TraceRecorder* recorder = nullptr;
    return recorder;
  }
  static void record(TraceLevel level, const std::string& text) {
    TraceRecorder* r = current();
    if (!r) return;
    (level == TraceLevel::Info ? r->infos : r->errors).push_back(text);
    r->all.push_back((level == TraceLevel::Info ? "info " : "error ") + text);
  }
};
