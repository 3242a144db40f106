// Files on linux: POSIX calls. A move never replaces its target: link() refuses an existing
// name, as the Windows move the program was written against does.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace files {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool makeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }

bool writeFile(const std::string& path, const void* data, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= size_t(n);
  }
  return ::close(fd) == 0 && left == 0;
}

bool createWhole(const std::string& path, const void* data, size_t size) {
  std::string part = path + ".XXXXXX";
  int fd = ::mkstemp(part.data());
  if (fd < 0) return false;
  ::close(fd);
  // link() puts the whole file in place or nothing, and refuses an existing name.
  bool ok = writeFile(part, data, size) && ::link(part.c_str(), path.c_str()) == 0;
  ::unlink(part.c_str());
  return ok;
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
  static std::atomic<unsigned> counter{0};
  std::string part = path + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".part";
  if (writeFile(part, data, size) && std::rename(part.c_str(), path.c_str()) == 0) return true;
  ::unlink(part.c_str());
  return false;
}

bool moveFile(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
  // Across file systems no link can be made; refuse an existing target all the same.
  if (exists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool renameOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool deleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::vector<std::string> listFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string path = folder;
    path += '/';
    path += entry->d_name;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

std::string absolutePath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string out = resolved;
  std::free(resolved);
  return out;
}

std::string fileNamePart(const std::string& path) {
  size_t end = path.size();
  if (end > 1 && path[end - 1] == '/') --end;  // a trailing separator stays with the name
  size_t slash = path.rfind('/', end - (end > 0 ? 1 : 0));
  return slash == std::string::npos || end == 0 ? path : path.substr(slash + 1);
}

}  // namespace files
