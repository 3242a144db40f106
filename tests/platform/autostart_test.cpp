// The start with the user's session: the entry written names the program with its arguments,
// reads as on; an entry removed or turned off outside the program reads as off; turning off
// removes only an entry of ours. linux: the XDG autostart file under $XDG_CONFIG_HOME; win32:
// the Run value, and Task Manager's StartupApproved mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/autostart.h"
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>

namespace {
constexpr const char* runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* approvedKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const std::string name = "VantrellAutostartTest";

// The value's text, "(none)" when it is not there.
std::string runValue() {
  char data[1024];
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, runKey, name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return "(none)";
  return data;
}

void setValue(const char* key, DWORD type, const void* data, DWORD size) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExA(k, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(k);
}
}  // namespace

TEST(Autostart, TheRunValueWrittenReadAndRemoved) {
  const std::string program = "C:\\Program Files\\小明的 Vantrell\\Vantrell.exe";
  autostart::turnOff(name, program);
  EXPECT_FALSE(autostart::isOn(name, program));
  ASSERT_TRUE(autostart::turnOn(name, program, "--hide --autostart"));
  EXPECT_EQ(runValue(), "\"" + program + "\" --hide --autostart");
  EXPECT_TRUE(autostart::isOn(name, program));
  EXPECT_TRUE(autostart::isOn(name, "c:\\program files\\小明的 vantrell\\VANTRELL.EXE"));  // one file, any case
  EXPECT_FALSE(autostart::isOn(name, "C:\\Other\\Vantrell.exe"));

  // Turned off in Task Manager: the value stays, the start does not happen.
  const unsigned char disabled[12] = {3};
  setValue(approvedKey, REG_BINARY, disabled, sizeof disabled);
  EXPECT_FALSE(autostart::isOn(name, program));
  ASSERT_TRUE(autostart::turnOn(name, program, "--hide --autostart"));  // on again: the mark goes
  EXPECT_TRUE(autostart::isOn(name, program));

  ASSERT_TRUE(autostart::turnOff(name, program));
  EXPECT_EQ(runValue(), "(none)");
  EXPECT_FALSE(autostart::isOn(name, program));

  // A value of that name that starts another program is not ours: it stays.
  const std::string other = "\"C:\\Other\\Vantrell.exe\" --hide";
  setValue(runKey, REG_SZ, other.c_str(), DWORD(other.size() + 1));
  EXPECT_FALSE(autostart::isOn(name, program));
  EXPECT_TRUE(autostart::turnOff(name, program));
  EXPECT_EQ(runValue(), other);
  HKEY k = nullptr;
  RegOpenKeyExA(HKEY_CURRENT_USER, runKey, 0, KEY_SET_VALUE, &k);
  RegDeleteValueA(k, name.c_str());
  RegCloseKey(k);
}

#else

TEST(Autostart, TheDesktopEntryWrittenReadAndRemoved) {
  const std::string config = freshTestDir();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string name = "vantrell", program = "/opt/小明的 $Vantrell/Vantrell";
  const std::string file = config + "/autostart/vantrell.desktop";
  EXPECT_EQ(autostart::location(name), file);
  EXPECT_FALSE(autostart::isOn(name, program));
  ASSERT_TRUE(autostart::turnOn(name, program, "--hide --autostart"));
  const std::string text = readFile(file);
  // Reserved characters quoted as desktop entries quote them (and the backslash escaped once
  // more by the file's own rules).
  EXPECT_NE(text.find("Exec=\"/opt/小明的 \\\\$Vantrell/Vantrell\" --hide --autostart\n"), std::string::npos) << text;
  EXPECT_TRUE(autostart::isOn(name, program));
  EXPECT_FALSE(autostart::isOn(name, "/opt/Vantrell"));

  // Turned off in the desktop's settings, either way they do it: read as off.
  for (const char* off : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
    std::string edited = text;
    const size_t at = edited.find("X-GNOME-Autostart-enabled=true\n");
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, std::string("X-GNOME-Autostart-enabled=true\n").size(), off);
    std::ofstream(file, std::ios::binary) << edited;
    EXPECT_FALSE(autostart::isOn(name, program)) << off;
  }

  ASSERT_TRUE(autostart::turnOff(name, program));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(autostart::isOn(name, program));

  // An entry of that name that starts another program is not ours: it stays.
  const std::string other = "[Desktop Entry]\nType=Application\nName=Other\nExec=/usr/bin/other --hide\n";
  std::ofstream(file, std::ios::binary) << other;
  EXPECT_FALSE(autostart::isOn(name, program));
  EXPECT_TRUE(autostart::turnOff(name, program));
  EXPECT_EQ(readFile(file), other);

  // Without XDG_CONFIG_HOME: ~/.config.
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(autostart::location(name), std::string(home ? home : "") + "/.config/autostart/vantrell.desktop");
}

#endif
