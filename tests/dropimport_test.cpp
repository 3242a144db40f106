// Drop import pieces on their own: PNG encoding (and on win32 the GDI+ surface, bitmap and
// stream classes), icon extraction by kind, the built-in default icon, the callback-name
// check, and the import's early exits, which must write nothing.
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
#include "platform/icons.h"
#include "platform/png.h"
#include "platform/process.h"
#include "shell/png_image.h"
#include "test_support.h"

namespace {

struct Png {
  int width = 0, height = 0, bitDepth = 0, colourType = 0;
  std::vector<uint8_t> rgba;
};

// Header fields from the bytes themselves, pixels through the program's PNG reader.
Png decode(const std::string& bytes) {
  Png png;
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return png;
  auto u8 = [&](size_t i) { return int(static_cast<unsigned char>(bytes[i])); };
  png.bitDepth = u8(24);
  png.colourType = u8(25);
  // Named after the test: CTest runs test processes side by side, each counting from 1.
  static int serial = 0;
  std::string file = ::testing::TempDir() + "vantrell_png_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                     std::to_string(++serial) + ".png";
  std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  mainwindow::Image image = readPngFile(file);
  std::remove(file.c_str());
  png.width = image.width;
  png.height = image.height;
  png.rgba = std::move(image.rgba);
  return png;
}

uint8_t alphaAt(const Png& p, int x, int y) { return p.rgba[(size_t(y) * p.width + x) * 4 + 3]; }

class DropImport : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    process::initialiseCom();
    process::startGraphics();
  }
};

}  // namespace

TEST_F(DropImport, EncodedRgbaReadsBackUnchanged) {
  std::vector<unsigned char> rgba(3 * 2 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (i % 4 == 3) ? 255 : (unsigned char)(i * 9);  // opaque: no premultiplying doubt
  rgba[3] = 0;  // one transparent pixel
  rgba[0] = rgba[1] = rgba[2] = 0;
  Png png = decode(png::encodeRgba(3, 2, rgba.data()));
  EXPECT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(3, 2, 8, 6));
  EXPECT_EQ(png.rgba, rgba);
  EXPECT_EQ(png::encodeRgba(0, 5, rgba.data()), "");
}

TEST_F(DropImport, IconSizeFollowsTheKindAndUnknownKindsAreExtraLarge) {
  const std::string existing = std::filesystem::absolute(::testing::TempDir()).string();  // a folder
  for (auto [kind, size] : std::vector<std::pair<int, int>>{{0, 32}, {1, 48}, {2, 48}, {3, 16}, {4, 256}, {5, 48}, {-1, 48}, {99, 48}}) {
    Png png = decode(icons::extractIconPng(existing, kind));
    EXPECT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(size, size, 8, 6))
        << "kind " << kind;
  }
}

TEST_F(DropImport, AMissingPathStillGivesAPicture) {
  const std::string missing = paths::join(freshTestDir(), "no such file.xyz");
  Png png = decode(icons::extractIconPng(missing, 2));
  ASSERT_EQ(png.width, 48);
  int covered = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) covered += alphaAt(png, x, y) > 0;
  EXPECT_GT(covered, 0);
}

TEST_F(DropImport, DefaultIconIsA48PixelRgbaPageWithTransparentCorners) {
  Png png = decode(std::string(reinterpret_cast<const char*>(default_icon), default_icon_size));
  ASSERT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(48, 48, 8, 6));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {47, 0}, {0, 47}, {47, 47}}) EXPECT_EQ(alphaAt(png, x, y), 0);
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
  for (const auto& [name, plain] : cases) EXPECT_EQ(isPlainCallbackName(name), plain) << name;
}

namespace {
std::vector<std::string> traces;
void watch(TraceLevel level, const std::string& text) { traces.push_back((level == TraceLevel::Info ? "i " : "e ") + text); }
}  // namespace

// No browser yet, no callback, or a callback name that is script: traced, nothing written.
TEST_F(DropImport, ImportsThatStopEarlyWriteNothing) {
  const std::string dir = freshTestDir();
  setRunDirectory(dir);
  std::filesystem::create_directories(std::filesystem::path(iconsDirectory));
  const std::string dropped = paths::join(dir, "notes.txt");
  std::ofstream(dropped) << "x";
  const intptr_t savedWindow = browserWindowHandle;
  const std::string savedCallback = dropCallbackName;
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
    browserWindowHandle = c.window;
    dropCallbackName = c.callback;
    importDroppedFile(dropped);
    EXPECT_EQ(traces, (std::vector<std::string>{"i _拖放文件处理_ : " + dropped, c.trace})) << c.callback;
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(iconsDirectory))) << c.callback;
  }
  setTraceObserver(nullptr);
  browserWindowHandle = savedWindow;
  dropCallbackName = savedCallback;
}

#ifdef _WIN32

TEST_F(DropImport, AllZeroPixelsSaveAsATransparentPng) {
  std::vector<unsigned char> pixels(16 * 8 * 4, 0);
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.createFromPixels(16, 8, 16 * 4, pixelFormat32bppArgb, pixels.data()));
  std::string format = imageFormatPng;
  std::string bytes = bitmap.saveToBytes(format, true, {}, false);
  EXPECT_EQ(lastGdipStatus, 0);
  ASSERT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  Png png = decode(bytes);
  ASSERT_EQ(std::tie(png.width, png.height), std::make_tuple(16, 8));
  for (size_t i = 3; i < png.rgba.size(); i += 4) ASSERT_EQ(png.rgba[i], 0) << "pixel " << i / 4;
}

TEST_F(DropImport, FormatTextsMatchExactly) {
  std::vector<unsigned char> pixels(4 * 4 * 4, 0x80);
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.createFromPixels(4, 4, 16, pixelFormat32bppArgb, pixels.data()));
  std::string lower = "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}";
  EXPECT_EQ(bitmap.saveToBytes(lower, true, {}, false), "");
  // Without a given format the image's own (memory bitmap) format is used: no encoder has it.
  std::string own = "ignored";
  EXPECT_EQ(bitmap.saveToBytes(own, false, {}, false), "");
  EXPECT_EQ(own, bitmap.rawFormat());
  EXPECT_NE(own, "ignored");
  // The encoder list knows PNG by its published format identifier.
  bool png = false;
  for (const ImageEncoder& e : imageEncoders()) png = png || (e.formatId == imageFormatPng && e.mimeType == "image/png");
  EXPECT_TRUE(png);
  // An empty parameter set given explicitly saves as well.
  std::string format = imageFormatPng;
  EXPECT_EQ(bitmap.saveToBytes(format, true, {}, true).compare(0, 4, "\x89PNG"), 0);
}

TEST_F(DropImport, EachHandleIsReleasedOnce) {
  GdipGraphics never;
  EXPECT_FALSE(never.release());
  GdipGraphics failed;
  EXPECT_FALSE(failed.create(0, 0, nullptr));  // no DIB section of no pixels
  EXPECT_FALSE(failed.release());

  GdipGraphics surface;
  ASSERT_TRUE(surface.create(8, 8, nullptr));
  EXPECT_NE(surface.bitmap(), nullptr);
  EXPECT_NE(surface.getDc(), nullptr);
  EXPECT_TRUE(surface.release());
  EXPECT_FALSE(surface.release());
  EXPECT_EQ(surface.bitmap(), nullptr);

  std::vector<unsigned char> pixels(8 * 8 * 4, 0);
  GdipBitmap bitmap;
  EXPECT_FALSE(bitmap.release());
  ASSERT_TRUE(bitmap.createFromPixels(8, 8, 32, pixelFormat32bppArgb, pixels.data()));
  EXPECT_TRUE(bitmap.release());
  EXPECT_FALSE(bitmap.release());
  EXPECT_EQ(bitmap.rawFormat(), "");
}  // destruction after the explicit releases frees nothing again

TEST_F(DropImport, StreamsOverGlobalMemory) {
  HGlobalStream stream;
  ASSERT_NE(stream.openOnBytes("abcdef", 4, true), nullptr);
  EXPECT_EQ(stream.size(), 4u);
  EXPECT_EQ(stream.readAll(), "abcd");
  ASSERT_NE(stream.openOnBytes("xy", 0, false), nullptr);  // reopening closes the old block
  EXPECT_EQ(stream.readAll(), "xy");
  ASSERT_NE(stream.openOnBytes("ab", 5, true), nullptr);  // a size beyond the bytes: zero-filled
  EXPECT_EQ(stream.readAll(), std::string("ab\0\0\0", 5));
  stream.close();
  EXPECT_EQ(stream.stream(), nullptr);
  EXPECT_EQ(stream.readAll(), "");
  stream.close();
}

TEST_F(DropImport, GuidTexts) {
  unsigned char guid[16];
  guidFromText(imageFormatPng, guid);
  EXPECT_EQ(guidText(guid), imageFormatPng);
  guidFromText("not a guid", guid);
  EXPECT_EQ(std::vector<unsigned char>(guid, guid + 16), std::vector<unsigned char>(16, 0));
}

#endif

#ifdef _WIN32
// Where a program's icon does not reach, the picture is transparent.
TEST_F(DropImport, AProgramIconHasTransparentCorners) {
  const char* root = std::getenv("SystemRoot");
  ASSERT_NE(root, nullptr);
  const std::string notepad = std::string(root) + "\\system32\\notepad.exe";
  const std::string programIcon = icons::extractIconPng(notepad, 2);
  Png png = decode(programIcon);
  ASSERT_EQ(std::tie(png.width, png.height, png.bitDepth, png.colourType), std::make_tuple(48, 48, 8, 6));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {47, 0}, {0, 47}, {47, 47}}) EXPECT_EQ(alphaAt(png, x, y), 0);
}
#endif

#ifndef _WIN32
#include <sys/stat.h>

#include "platform/shortcuts.h"

namespace {
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
}  // namespace

// What a file manager shows: launchers their Icon=, programs the executable icon, folders the
// folder icon; each differs from a plain file's.
TEST_F(DropImport, LinuxIconsFollowTheKindOfFile) {
  const std::string dir = freshTestDir();
  const std::string page = dir + "/page.png", launcher = dir + "/tool.desktop";
  const std::string plain = dir + "/plain", program = dir + "/program", folder = dir + "/folder";
  std::ofstream(page, std::ios::binary).write(reinterpret_cast<const char*>(default_icon), std::streamsize(default_icon_size));
  writeText(launcher, "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\nIcon=" + page + "\n");
  writeText(plain, "#!/bin/sh\n");
  writeText(program, "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  std::filesystem::create_directory(folder);

  EXPECT_EQ(decode(icons::extractIconPng(launcher, 2)).rgba, decode(std::string(reinterpret_cast<const char*>(default_icon), default_icon_size)).rgba);
  const std::string plainIcon = icons::extractIconPng(plain, 2);
  EXPECT_EQ(decode(plainIcon).width, 48);
  EXPECT_NE(icons::extractIconPng(program, 2), plainIcon);
  EXPECT_NE(icons::extractIconPng(folder, 2), plainIcon);
  EXPECT_NE(icons::extractIconPng(folder, 2), icons::extractIconPng(program, 2));
}

TEST_F(DropImport, LinuxLaunchersGiveTargetArgumentsAndName) {
  const std::string dir = freshTestDir();
  struct Case {
    std::string file, content;
    bool readable;
    std::string target, arguments, name;
  };
  const std::vector<Case> cases = {
      {"a.desktop", "[Desktop Entry]\nName=A\nExec=true %U\n", true, "/usr/bin/true", "", "A"},
      {"b.desktop", "[Desktop Entry]\nName=B\nExec=\"/opt/my app/run\" --x=%f \"a b\" 100%% %i %c %k\n", true,
       "/opt/my app/run", "--x= 'a b' 100%", "B"},
      {"c.desktop", "[Desktop Entry]\nName=C\nExec=no-such-program-here -a\n", true, "no-such-program-here", "-a", "C"},
      {"No Name.desktop", "[Desktop Entry]\nExec=true\n", true, "/usr/bin/true", "", "No Name"},
      {"d.desktop", "[Desktop Entry]\nName=D\n", false, "", "", ""},
      {"e.desktop", "[Desktop Entry]\nName=E\nExec=\"unterminated\n", false, "", "", ""},
      {"f.desktop", "not a key file at all\n", false, "", "", ""},
      {"g.desktop", "[Desktop Entry]\nName=G\nExec=%F\n", false, "", "", ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.file;
    writeText(path, c.content);
    shortcuts::Shortcut s;
    EXPECT_EQ(shortcuts::read(path, s), c.readable) << c.file;
    EXPECT_EQ(std::tie(s.target, s.arguments, s.name), std::tie(c.target, c.arguments, c.name)) << c.file;
    if (c.readable) EXPECT_EQ(s.iconSource, s.target) << c.file;  // no Icon=: the target's icon
  }
  // Terminal=true: started in the user's terminal, the icon still the program's.
  const std::string terminal = dir + "/my terminal";
  writeText(terminal, "");
  setenv("TERMINAL", terminal.c_str(), 1);
  writeText(dir + "/t.desktop", "[Desktop Entry]\nName=T\nExec=true -x 'a b'\nTerminal=true\n");
  shortcuts::Shortcut t;
  EXPECT_TRUE(shortcuts::read(dir + "/t.desktop", t));
  EXPECT_EQ(std::tie(t.target, t.arguments, t.iconSource),
            std::tie(terminal, "-e /usr/bin/true -x 'a b'", "/usr/bin/true"));
  unsetenv("TERMINAL");
  EXPECT_FALSE(shortcuts::read(dir + "/missing.desktop", *std::make_unique<shortcuts::Shortcut>()));
  EXPECT_TRUE(shortcuts::isShortcut("/x/Tool.DESKTOP"));
  EXPECT_FALSE(shortcuts::isShortcut("/x/desktop"));
}
#endif
