// The navigation filter: address decoding and the verdict on each navigation the host asks
// about, with the traces of the page's own load and of a dropped file.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "dropimport/navigation.h"
#include "host/page.h"
#include "test_support.h"

TEST(DecodeUrl, PercentEscapes) {
  const struct { const char* in; const char* out; } cases[] = {
      {"file:///C:/a%20b/x.txt", "file:///C:/a b/x.txt"},
      {"%E4%B8%AD%e6%96%87.txt", "中文.txt"},
      {"100%", "100%"},
      {"a%2", "a%2"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUrl(c.in, true), c.out) << c.in;
  EXPECT_EQ(decodeUrl("%41%", false), "A%");
}

TEST(FilterNavigation, Verdicts) {
#ifdef _WIN32
  setRunDirectory("C:\\Tools\\Menu");
  EXPECT_EQ(pageUrl, "file:///C:/Tools/Menu/App/index.html");
  const char* local = "file:///C:/Tools/Menu/App/x.HTML";
  const char* dropped = "file:///D:/x.html";
#else
  setRunDirectory("/opt/Tools/Menu");
  EXPECT_EQ(pageUrl, "file:///opt/Tools/Menu/App/index.html");
  const char* local = "file:///opt/Tools/Menu/App/x.HTML";
  const char* dropped = "file:///srv/x.html";
#endif
  TraceRecorder loaded;
  EXPECT_EQ(filterNavigation(pageUrl), 0);
  loaded.stop();
  EXPECT_EQ(loaded.all, std::vector<std::string>{"info 载入 APP 主界面"});
  const std::pair<std::string, int> cases[] = {
      {"https://example.com/", 1}, {"about:blank", 1}, {"FILE:///x", 1}, {"chrome-devtools://x", 0},
      {local, 0},                  {std::string(dropped) + "#a", 0},   {std::string(dropped) + "?a", 0},
  };
  for (const auto& [address, verdict] : cases) EXPECT_EQ(filterNavigation(address), verdict) << address;
  host::setBrowserWindow(0);
  // A file whose own name holds "#" or "?" (sent percent-encoded) is a drop, not a page.
  for (const std::string& file : {std::string(dropped), std::string(dropped) + "/C%23%20notes.txt",
                                  std::string(dropped) + "/why%3F.txt"}) {
    TraceRecorder drop;
    EXPECT_EQ(filterNavigation(file), 1) << file;
    drop.stop();
    ASSERT_EQ(drop.all.size(), 2u) << file;
    EXPECT_EQ(drop.all[1], "error _拖放文件处理_ : 浏览器句柄 is null.");
  }
}
