// Paths of the program folder: joining and the separator search, which never takes a
// double-byte character's trail byte for a separator; and the platform's path syntax.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "common/paths.h"
#include "platform/path_syntax.h"

TEST(Paths, ASeparatorIsNeverATrailByte) {
#ifdef _WIN32
  const std::string trail = "D:\\\xC5\x5C";  // a folder named with a character whose second byte is '\\'
  EXPECT_FALSE(paths::endsWithSeparator(trail));
  EXPECT_EQ(paths::join(trail, "Bin/Data.db"), trail + "\\Bin\\Data.db");
  EXPECT_EQ(paths::join("D:\\x\\", "App"), "D:\\x\\App");
  setRunDirectory(trail);
  EXPECT_EQ(runDirectory, trail);
#else
  EXPECT_EQ(paths::join("/a/", "b/c"), "/a/b/c");
  EXPECT_EQ(paths::join("/a", "b"), "/a/b");
  setRunDirectory("/opt/x/");
  EXPECT_EQ(runDirectory, "/opt/x");
#endif
}

// The user's data beside the program (every portable layout) or in a folder of its own (a
// system install), and the page shown from its own folder then.
TEST(Paths, DataAndPageFolders) {
#ifdef _WIN32
  const char *program = "D:\\Tools\\", *data = "D:\\Data\\", *page = "D:\\Page";
  const char* icons[] = {"D:\\Tools\\App\\icons", "D:\\Data\\App\\icons"};
  const char* pages[] = {"file:///D:/Tools/App/index.html", "file:///D:/Page/index.html"};
#else
  const char *program = "/usr/lib/vantrell/", *data = "/home/u/.local/share/vantrell/", *page = "/run/user/7/page";
  const char* icons[] = {"/usr/lib/vantrell/App/icons", "/home/u/.local/share/vantrell/App/icons"};
  const char* pages[] = {"file:///usr/lib/vantrell/App/index.html", "file:///run/user/7/page/index.html"};
#endif
  setRunDirectory(program);
  EXPECT_EQ(dataDirectory, runDirectory);
  EXPECT_EQ(iconsDirectory, icons[0]);
  EXPECT_EQ(pageUrl, pages[0]);
  setRunDirectory(program, data, page);
  EXPECT_EQ(runDirectory + paths::separator, program);
  EXPECT_EQ(dataDirectory + paths::separator, data);
  EXPECT_EQ(iconsDirectory, icons[1]);
  EXPECT_EQ(pageUrl, pages[1]);
}

TEST(PathSyntax, AbsolutePathsAndFileAddresses) {
#ifdef _WIN32
  const std::pair<const char*, bool> absolute[] = {
      {"C:\\a", true}, {"c:/a", true}, {"\\\\server\\share", false}, {"a\\b", false}, {"1:\\a", false}, {"", false}};
  const std::pair<const char*, const char*> folders[] = {
      {"C:\\a\\b", "file:///C:/a/b"}, {"D:\\\xC5\x5C", "file:///D:/\xC5\x5C"}};  // a trail byte '\\' stays
  const std::pair<const char*, const char*> addresses[] = {{"file:///C:/a/b.txt", "C:\\a\\b.txt"}};
#else
  const std::pair<const char*, bool> absolute[] = {{"/a", true}, {"a/b", false}, {"./a", false}, {"", false}};
  const std::pair<const char*, const char*> folders[] = {{"/opt/a b", "file:///opt/a b"}};
  const std::pair<const char*, const char*> addresses[] = {{"file:///home/x/b.txt", "/home/x/b.txt"}};
#endif
  for (auto [path, yes] : absolute) EXPECT_EQ(path_syntax::isAbsoluteLocal(path), yes) << path;
  for (auto [folder, address] : folders) EXPECT_EQ(path_syntax::folderAddress(folder), address) << folder;
  for (auto [address, path] : addresses) EXPECT_EQ(path_syntax::pathOfFileAddress(address), path) << address;
}
