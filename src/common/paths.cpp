// Path helpers.
#include "common/paths.h"

#include "platform/text.h"

namespace paths {

std::string join(const std::string& a, const std::string& b) {
  std::string out = a;
  if (!out.empty() && out.back() != separator) out += separator;
  for (char c : b) out += c == '/' ? separator : c;
  return out;
}

size_t lastSeparator(const std::string& path) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == separator) last = i;
    else if (text::isLeadByte(static_cast<unsigned char>(path[i]))) ++i;
  }
  return last;
}

}  // namespace paths
