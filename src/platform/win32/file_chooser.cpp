// The file choosers on win32: the common "open" dialog (GetOpenFileNameA), with multiple
// selection for programs, and the common "save" dialog (GetSaveFileNameA), owned by the
// program's window.
#include "platform/file_chooser.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

namespace chooser {

std::vector<std::string> chooseFiles(const std::string& title, const Words& words) {
  std::vector<std::string> out;
  std::vector<char> buffer(1024 * 1024, '\0');  // room for thousands of long names
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  // The dialog's buttons are the system's own; the filters are named in the program's words.
  const std::string zero(1, '\0');
  const std::string filter =
      words.programs + zero + "*.exe;*.lnk;*.bat;*.cmd" + zero + words.allFiles + zero + "*.*" + zero + zero;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = DWORD(buffer.size());
  dialog.lpstrTitle = title.c_str();
  // The program works in its own folder: the dialog must not move it to the one chosen.
  dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NODEREFERENCELINKS |
                 OFN_NOCHANGEDIR;
  if (!GetOpenFileNameA(&dialog)) return out;
  // One file: its full path. Several: the folder, then each name, each ended by a zero byte.
  const std::string first(buffer.data());
  const char* next = buffer.data() + first.size() + 1;
  if (!*next) {
    out.push_back(first);
    return out;
  }
  const std::string folder = first.back() == '\\' ? first : first + "\\";
  for (; *next; next += std::string(next).size() + 1) out.push_back(folder + next);
  return out;
}

namespace {

// "kind\0*.ext\0" and the rest, as the dialogs take their filter.
std::string filterOf(const std::string& kind, const std::string& extension, const Words& words) {
  return kind + std::string(1, '\0') + "*" + extension + std::string(1, '\0') + words.allFiles + std::string(1, '\0') +
         "*.*" + std::string(2, '\0');
}

// The one-file dialog over the active window, its path written into `buffer`.
OPENFILENAMEA oneFileDialog(const std::string& title, const std::string& filter, std::vector<char>& buffer,
                            DWORD flags) {
  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = DWORD(buffer.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = flags;
  return dialog;
}

}  // namespace

std::string chooseFile(const std::string& title, const std::string& kind, const std::string& extension,
                       const Words& words) {
  std::vector<char> buffer(4096, '\0');
  const std::string filter = filterOf(kind, extension, words);
  OPENFILENAMEA dialog =
      oneFileDialog(title, filter, buffer, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR);
  return GetOpenFileNameA(&dialog) ? std::string(buffer.data()) : std::string();
}

std::string chooseSaveFile(const std::string& title, const std::string& suggestedName, const std::string& kind,
                           const std::string& extension, const Words& words) {
  std::vector<char> buffer(4096, '\0');
  suggestedName.copy(buffer.data(), buffer.size() - 1);
  const std::string filter = filterOf(kind, extension, words);
  OPENFILENAMEA dialog =
      oneFileDialog(title, filter, buffer,
                    OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
  if (!GetSaveFileNameA(&dialog)) return {};
  // Added here: the dialog's own default extension takes only three characters.
  std::string path = buffer.data();
  if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
    path += extension;
  return path;
}

}  // namespace chooser
