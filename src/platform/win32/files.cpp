// Files on win32: the ANSI file APIs, as the program's texts are ANSI.
#include "platform/files.h"

#include <windows.h>
#include <shlwapi.h>

#include <string>

#include "platform/win32/handles.h"

namespace files {

// Any attributes at all count as existing, so a folder gives true as well as a file; a failed
// query gives false.
bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool makeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool writeFile(const std::string& path, const void* data, size_t size) {
  // Opened unshared with CREATE_ALWAYS, so an existing file is cut to empty and rewritten; the
  // handle is closed when f goes out of scope.
  win::Handle f(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!f.valid()) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(f.get(), data, DWORD(size), &written, nullptr);
  // Success needs both the call and a full write: a short write gives false and leaves the partial
  // file behind.
  return ok && written == size;
}

bool createWhole(const std::string& path, const void* data, size_t size) {
  // The process id keeps two processes writing the same path apart; for "a.txt" in process 42 the
  // part file is "a.txt.42.part".
  const std::string part = path + "." + std::to_string(GetCurrentProcessId()) + ".part";
  // MoveFile puts the whole file in place or nothing, and refuses an existing name.
  bool ok = writeFile(part, data, size) && MoveFileA(part.c_str(), path.c_str()) != 0;
  // A failed write or move removes the part file, so nothing half-written stays beside the target.
  if (!ok) DeleteFileA(part.c_str());
  return ok;
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
  // Bumped atomically, so calls from threads of one process differ too: the second call for
  // "a.txt" in process 42 writes "a.txt.42-2.part".
  static LONG counter = 0;
  std::string part = path + "." + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(InterlockedIncrement(&counter)) + ".part";
  // Unlike createWhole, this move replaces an existing target.
  if (writeFile(part, data, size) && MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileA(part.c_str());
  return false;
}

bool moveFile(const std::string& from, const std::string& to) { return MoveFileA(from.c_str(), to.c_str()) != 0; }

bool renameOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool deleteFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // Matches every entry; folders, "." and ".." among them, are skipped below, so only file names,
  // without the folder, are returned.
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  // A missing or unreadable folder gives an empty list, as an empty folder does.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::string absolutePath(const std::string& path) {
  char buffer[MAX_PATH * 2];
  // When the buffer is too small the call returns the size it needs, so n at or above the buffer's
  // size, like 0 on failure, returns the path unchanged.
  DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : path;
}

std::string fileNamePart(const std::string& path) { return PathFindFileNameA(path.c_str()); }

}  // namespace files
