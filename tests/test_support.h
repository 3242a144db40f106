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
#include "platform/png.h"
#include "platform/process.h"

// An empty log file for the test host, named after the test (CTest runs tests side by side),
// and the host pointed at it. Returns its path.
inline std::string freshHostLog(const std::string& prefix) {
  std::string log =
      ::testing::TempDir() + prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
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

// A PNG as the tests look at it: header fields from the bytes themselves, pixels through the
// program's own PNG reader.
struct Png {
  int width = 0, height = 0, bitDepth = 0, colourType = 0;
  std::vector<uint8_t> rgba;
};

// Header fields from the bytes themselves, pixels through the program's PNG reader.
inline Png decode(const std::string& bytes) {
  Png png;
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return png;
  auto u8 = [&](size_t i) { return int(static_cast<unsigned char>(bytes[i])); };
  png.bitDepth = u8(24);
  png.colourType = u8(25);
  // Named after the test: CTest runs test processes side by side, each counting from 1.
  static int serial = 0;
  const std::string file = ::testing::TempDir() + "vantrell_png_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(++serial) + ".png";
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  png::Pixels image = png::decodeFile(file);
  std::remove(file.c_str());
  png.width = image.width;
  png.height = image.height;
  png.rgba = std::move(image.rgba);
  return png;
}

inline uint8_t alphaAt(const Png& p, int x, int y) { return p.rgba[(size_t(y) * p.width + x) * 4 + 3]; }

// Tests that draw or encode images: COM and, on win32, GDI+ started once per suite.
class GraphicsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    process::initialiseCom();
    process::startGraphics();
  }
};
