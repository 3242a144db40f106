// Path syntax on linux: paths start with "/", and a "file:///x" address names "/x".
#include "platform/path_syntax.h"

namespace path_syntax {

bool isAbsoluteLocal(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string folderAddress(const std::string& folder) { return "file://" + folder; }  // folder starts with "/"

std::string pathOfFileAddress(const std::string& address) {
  std::string path = address;
  const std::string scheme = "file:///";
  for (size_t at = 0; (at = path.find(scheme, at)) != std::string::npos; at += 1) path.replace(at, scheme.size(), "/");
  return path;
}

}  // namespace path_syntax
