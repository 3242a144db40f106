// Shortcuts read as a drop reads them: on linux, desktop entries give their target, arguments
// (field codes dropped), name and icon source; Terminal=true goes through the user's terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/shortcuts.h"
#include "test_support.h"

#ifndef _WIN32
namespace {
// Binary mode keeps the text byte for byte, so each launcher holds exactly the "\n" line ends
// given.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
}  // namespace

TEST(Shortcuts, LinuxLaunchersGiveTargetArgumentsAndName) {
  const std::string dir = freshTestDir();
  struct Case {
    std::string file, content;
    bool readable;
    std::string target, arguments, name;
  };
  // Exec's field codes go (%U, %f, %i, %c, %k) and %% becomes %; a quoted argument holding a space
  // comes back in single quotes. true is expected as /usr/bin/true, while no-such-program-here
  // stays as written. Without Name=, the file name less .desktop is the name. No Exec, an unclosed
  // quote, a file that is not a key file or an Exec of only a field code all fail to read.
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
    // Compared for failed reads as well, so a failed read must leave all three fields empty.
    EXPECT_EQ(std::tie(s.target, s.arguments, s.name), std::tie(c.target, c.arguments, c.name)) << c.file;
    if (c.readable) {
      EXPECT_EQ(s.iconSource, s.target) << c.file;  // no Icon=: the target's icon
    }
  }
  // Terminal=true: started in the user's terminal, the icon still the program's.
  const std::string terminal = dir + "/my terminal";
  writeText(terminal, "");
  // The expected target is this file, with the launcher's command, made a full path, after -e.
  setenv("TERMINAL", terminal.c_str(), 1);
  writeText(dir + "/t.desktop", "[Desktop Entry]\nName=T\nExec=true -x 'a b'\nTerminal=true\n");
  shortcuts::Shortcut t;
  EXPECT_TRUE(shortcuts::read(dir + "/t.desktop", t));
  EXPECT_EQ(std::tie(t.target, t.arguments, t.iconSource),
            std::tie(terminal, "-e /usr/bin/true -x 'a b'", "/usr/bin/true"));
  unsetenv("TERMINAL");
  EXPECT_FALSE(shortcuts::read(dir + "/missing.desktop", *std::make_unique<shortcuts::Shortcut>()));
  // Recognised by the .desktop ending in any letter case; a file named just desktop is not.
  EXPECT_TRUE(shortcuts::isShortcut("/x/Tool.DESKTOP"));
  EXPECT_FALSE(shortcuts::isShortcut("/x/desktop"));
}
#endif
