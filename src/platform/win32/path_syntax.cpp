// Path syntax on win32: drive-letter paths with "\" (or "/") separators, and "file:///C:/x"
// addresses. Scans respect the system code page's double-byte characters, whose trail byte
// may equal '\'.
#include "platform/path_syntax.h"

#include "platform/text.h"

namespace path_syntax {
namespace {

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

}  // namespace

bool isAbsoluteLocal(const std::string& path) {
  if (path.empty()) return false;
  const char first = path[0] >= 'a' && path[0] <= 'z' ? char(path[0] - 'a' + 'A') : path[0];
  if (first < 'A' || first > 'Z') return false;
  return path.find(":\\") != std::string::npos || path.find(":/") != std::string::npos;
}

std::string folderAddress(const std::string& folder) {
  std::string address = "file:///";
  for (size_t i = 0; i < folder.size(); ++i) {
    const char c = folder[i];
    address += c == '\\' ? '/' : c;
    // A trail byte of a double-byte character may equal '\\': it stays.
    if (text::isLeadByte(static_cast<unsigned char>(c)) && i + 1 < folder.size()) address += folder[++i];
  }
  return address;
}

std::string pathOfFileAddress(const std::string& address) {
  std::string path = address;
  replaceAll(path, "file:///", "");
  replaceAll(path, "/", "\\");
  return path;
}

}  // namespace path_syntax
