// Drop import pieces on their own: the built-in default icon, the callback-name check, and
// the import's early exits, which must write nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "common/globals.h"
#include "common/paths.h"
#include "common/trace.h"
#include "dropimport/import.h"
#include "dropimport/navigation.h"
#include "host/page.h"
#include "test_support.h"

namespace {

class DropImport : public GraphicsTest {};

}  // namespace

TEST_F(DropImport, DefaultIconIsA48PixelRgbaPageWithTransparentCorners) {
  // The icon bytes are wrapped in a string of exactly default_icon_size bytes, so zero bytes
  // inside the PNG data do not cut it short before decoding.
  Png png = decode(std::string(reinterpret_cast<const char*>(default_icon), default_icon_size));
  // By the PNG standard, bit depth 8 with colour type 6 means eight bits for each of red, green,
  // blue and alpha.
  ASSERT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(48, 48, 8, 6));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {47, 0}, {0, 47}, {47, 47}})
    EXPECT_EQ(alphaAt(png, x, y), 0);
  // Pixel (24, 24) starts at (24 * 48 + 24) * 4 = 4704, with four bytes per pixel in rows of 48.
  const uint8_t* middle = &png.rgba[(size_t(24) * 48 + 24) * 4];
  EXPECT_EQ(std::vector<uint8_t>(middle, middle + 4), (std::vector<uint8_t>{255, 255, 255, 255}));  // blank white
}

TEST_F(DropImport, CallbackNamesThatMayBecomeScript) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"onDrop", true},       {"page.onDrop", true},  {"$_.a1.b$", true},   {"_", true},
      {"", false},            {"1abc", false},        {"a.1b", false},      {".a", false},
      {"a.", false},          {"a..b", false},        {"alert(1)", false},  {"a;b", false},
      {"a b", false},         {"a[0]", false},        {"a\\u0041", false},  {"中文", false},
      {"a/*x*/", false},      {"a\nb", false},
  };
  // The failing name is streamed into the message, so one bad case is named among the rest.
  for (const auto& [name, plain] : cases) EXPECT_EQ(isPlainCallbackName(name), plain) << name;
}

namespace {
// Each trace line gets "i " for Info and "e " for any other level, so one vector compare checks
// both level and text.
std::vector<std::string> traces;
void watch(TraceLevel level, const std::string& text) {
  traces.push_back((level == TraceLevel::Info ? "i " : "e ") + text);
}
}  // namespace

// No browser yet, no callback, or a callback name that is script: traced, nothing written.
TEST_F(DropImport, ImportsThatStopEarlyWriteNothing) {
  const std::string dir = freshTestDir();
  setRunDirectory(dir);
  // An empty icons folder is made first, so the check after each import shows that nothing was
  // written there.
  std::filesystem::create_directories(std::filesystem::path(iconsDirectory));
  const std::string dropped = paths::join(dir, "notes.txt");
  std::ofstream(dropped) << "x";
  // The browser window is saved here and restored at the end, so later tests see it unchanged.
  const intptr_t savedWindow = host::browserWindow();
  setTraceObserver(watch);

  struct Case {
    intptr_t window;
    std::string callback, trace;
  };
  const std::vector<Case> cases = {
      {0, "onDrop", "e _拖放文件处理_ : 浏览器句柄 is null."},
      {-1, "onDrop", "e _拖放文件处理_ : 浏览器句柄 is null."},
      {7, "", "i _拖放文件处理_ : 页面无处理回调函数。"},
      {7, "alert(document.cookie)", "e _拖放文件处理_ : 页面回调函数名无效 : alert(document.cookie)"},
  };
  for (const Case& c : cases) {
    traces.clear();
    host::setBrowserWindow(c.window);
    dropimport::setCallbackName(c.callback);
    importDroppedFile(dropped);
    // Each import first traces the dropped path at Info level, then exactly one line for its early
    // exit; windows 0 and -1 both count as a null handle.
    EXPECT_EQ(traces, (std::vector<std::string>{"i _拖放文件处理_ : " + dropped, c.trace})) << c.callback;
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(iconsDirectory))) << c.callback;
  }
  // The observer is removed before the traces vector could be reused by other tests.
  setTraceObserver(nullptr);
  host::setBrowserWindow(savedWindow);
  dropimport::setCallbackName("");
}
