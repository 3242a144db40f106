// Installed programs on win32: the .lnk shortcuts under the Start Menu's Programs folders,
// the user's and all users' (the shell's known folders), each named as the menu shows it (the
// file name without .lnk) and grouped by the Start Menu folder it sits in.
#include "platform/installed.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/shortcuts.h"

namespace installed {
namespace {

std::string knownFolder(REFKNOWNFOLDERID id) {
  PWSTR wide = nullptr;
  std::string path;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &wide)) && wide) {
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n > 1) {
      path.resize(size_t(n));
      WideCharToMultiByte(CP_ACP, 0, wide, -1, path.data(), n, nullptr, nullptr);
      path.resize(size_t(n - 1));
    }
  }
  CoTaskMemFree(wide);
  return path;
}

// Every shortcut below `folder`; `group` is the first folder below the Programs folder.
void collect(const std::string& folder, const std::string& group, int depth, std::vector<Program>& out) {
  if (depth > 8) return;  // a folder that links back into itself ends here
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      collect(path, group.empty() ? name : group, depth + 1, out);
    } else if (shortcuts::isShortcut(name) && name.size() > 4) {
      out.push_back({path, name.substr(0, name.size() - 4), group});
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::vector<Program> list() {
  std::vector<Program> programs;
  for (const std::string& root : {knownFolder(FOLDERID_Programs), knownFolder(FOLDERID_CommonPrograms)})
    if (!root.empty()) collect(root, "", 0, programs);
  return programs;
}

}  // namespace installed
