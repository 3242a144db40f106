// The address a dropped file becomes in the WebView2 host, written as Chromium writes it: the
// program's navigation filter reads it back to the same path.
#include <gtest/gtest.h>

#include "../hosts/webview2/file_address.h"

TEST(WebView2FileAddress, EncodesAsChromiumDoes) {
  const struct {
    const char* path;
    const char* address;
  } cases[] = {
      {"C:\\Users\\x\\notes.txt", "file:///C:/Users/x/notes.txt"},
      {"C:\\x\\C# notes.txt", "file:///C:/x/C%23%20notes.txt"},
      {"C:\\x\\a%b;c?d.txt", "file:///C:/x/a%25b%3Bc%3Fd.txt"},
      // 運動 in UTF-8 (the literal's own bytes would be the build's code page).
      {"C:\\x\\\xE9\x81\x8B\xE5\x8B\x95.txt", "file:///C:/x/%E9%81%8B%E5%8B%95.txt"},
      {"C:\\x\\tab\there", "file:///C:/x/tab%09here"},
      // What a path may hold as it stands.
      {"C:\\x\\a&b=c+d,e'(f)[g]{h}~!$@.lnk", "file:///C:/x/a&b=c+d,e'(f)[g]{h}~!$@.lnk"},
      // A share: the server is the address's host.
      {"\\\\server\\share\\a b.txt", "file://server/share/a%20b.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(wv2host::fileAddress(c.path), c.address) << c.path;
}
