// Starting with the session on win32: a value under HKCU\...\CurrentVersion\Run, the command
// Explorer runs at logon. Task Manager turns such a value off without removing it, by a mark
// under Explorer\StartupApproved\Run whose first byte is odd; a value so marked reads as off,
// and turning it on again takes our mark away.
#include "platform/autostart.h"

#include <windows.h>

#include "platform/win32/handles.h"

namespace autostart {
namespace {

constexpr const char* runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* approvedKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

bool readValue(const char* keyPath, const std::string& name, DWORD& type, std::string& data) {
  win::RegKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  data.assign(size, '\0');
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    return false;
  data.resize(size);
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && !data.empty() && data.back() == '\0') data.pop_back();
  return true;
}

bool deleteValue(const char* keyPath, const std::string& name) {
  win::RegKey key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, key.out()) != ERROR_SUCCESS) return true;
  const LONG rc = RegDeleteValueA(key.get(), name.c_str());
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// The program a command line starts: its first word, in quotes or not.
std::string programOf(const std::string& command) {
  size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  if (command[start] == '"') {
    const size_t end = command.find('"', start + 1);  // a path holds no quote: no trail byte is one
    return end == std::string::npos ? command.substr(start + 1) : command.substr(start + 1, end - start - 1);
  }
  const size_t end = command.find(' ', start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool samePath(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), int(a.size()), b.c_str(), int(b.size())) ==
         CSTR_EQUAL;
}

bool ours(const std::string& name, const std::string& program) {
  DWORD type = 0;
  std::string command;
  return readValue(runKey, name, type, command) && (type == REG_SZ || type == REG_EXPAND_SZ) &&
         samePath(programOf(command), program);
}

bool approvalOff(const std::string& name) {
  DWORD type = 0;
  std::string mark;
  return readValue(approvedKey, name, type, mark) && type == REG_BINARY && !mark.empty() && (mark[0] & 1);
}

}  // namespace

std::string location(const std::string& name) { return std::string("HKCU\\") + runKey + "\\" + name; }

bool isOn(const std::string& name, const std::string& program) { return ours(name, program) && !approvalOff(name); }

bool turnOn(const std::string& name, const std::string& program, const std::string& arguments) {
  const std::string command = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  win::RegKey key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, runKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.out(), nullptr) !=
          ERROR_SUCCESS ||
      RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                     DWORD(command.size() + 1)) != ERROR_SUCCESS)
    return false;
  if (approvalOff(name)) deleteValue(approvedKey, name);
  return isOn(name, program);
}

bool turnOff(const std::string& name, const std::string& program) {
  if (!ours(name, program)) return true;  // none, or someone else's under that name
  return deleteValue(runKey, name);
}

}  // namespace autostart
