// Starting things on win32: CreateProcessA, ShellExecuteA "open", ShellExecuteExA with a verb
// ("runas": as administrator), and Explorer's /select.
#include "platform/launch.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>
#include <vector>

#include "platform/win32/handles.h"

namespace launch {

std::string expandVariables(const std::string& text) {
  if (text.find('%') == std::string::npos) return text;
  DWORD n = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  if (n == 0) return text;
  // The count may be in characters rather than bytes (double-byte texts): room for both,
  // and the text's length read from its terminator.
  std::string out(size_t(n) * 2 + 1, '\0');
  if (ExpandEnvironmentStringsA(text.c_str(), out.data(), DWORD(out.size())) == 0) return text;
  out.resize(std::strlen(out.c_str()));
  return out;
}

int startProcess(const std::string& file, const std::string& commandLine, const std::string& workingDirectory) {
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');  // CreateProcessA may write into its command line
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(file.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &process))
    return 0;
  win::Handle thread(process.hThread), started(process.hProcess);
  return int(process.dwProcessId);
}

bool shellOpen(const std::string& file, const std::string& parameters, const std::string& workingDirectory) {
  HINSTANCE result =
      ShellExecuteA(nullptr, "open", file.c_str(), parameters.c_str(), workingDirectory.c_str(), SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

void showInFileManager(const std::string& path) {
  char windows[MAX_PATH];
  UINT n = GetWindowsDirectoryA(windows, MAX_PATH);
  std::string directory(windows, n < MAX_PATH ? n : 0);
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  std::string command = directory + "explorer.exe /select, \"" + path + "\"";
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
  win::Handle thread(process.hThread), started(process.hProcess);
  WaitForInputIdle(started.get(), 1000);
}

bool isProgram(const std::string& file) {
  const char* extension = PathFindExtensionA(file.c_str());  // aware of double-byte characters
  if (lstrcmpiA(extension, ".exe") != 0 && lstrcmpiA(extension, ".com") != 0) return false;
  const DWORD attributes = GetFileAttributesA(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

ShellOutcome shellExecute(const std::string& verb, const std::string& file, const std::string& parameters,
                          const std::string& workingDirectory) {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;  // the refusal and the failure are ours to tell
  info.lpVerb = verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = workingDirectory.empty() ? nullptr : workingDirectory.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExA(&info)) return ShellOutcome::Started;
  // "No" at the elevation prompt.
  return GetLastError() == ERROR_CANCELLED ? ShellOutcome::Refused : ShellOutcome::Failed;
}

bool canElevate() { return true; }

std::string quoteArgument(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  // Inside the quotes a run of backslashes before a quote, or before the closing one, is
  // doubled; a double-byte character's trail byte that equals '\' is none.
  std::string out = "\"";
  size_t backslashes = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (IsDBCSLeadByte(BYTE(c)) && i + 1 < word.size()) {
      out.append(backslashes, '\\');
      backslashes = 0;
      out += c;
      out += word[++i];
      continue;
    }
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

}  // namespace launch
