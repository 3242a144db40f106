// Path helpers.
#include "common/paths.h"

#include "platform/text.h"

namespace paths {

// An empty path ends in no separator.
bool endsWithSeparator(const std::string& path) {
  return !path.empty() && lastSeparator(path) == path.size() - 1;
}

std::string join(const std::string& a, const std::string& b) {
  std::string out = a;
  if (!out.empty() && !endsWithSeparator(out)) out += separator;
  // A separator is added only after a non-empty a that lacks one, so an empty a gives b alone.
  for (char c : b) out += c == '/' ? separator : c;
  return out;
}

size_t lastSeparator(const std::string& path) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    // Skipping a lead byte's trail byte keeps a trail byte equal to the separator from counting as
    // one.
    if (path[i] == separator) last = i;
    else if (text::isLeadByte(static_cast<unsigned char>(path[i]))) ++i;
  }
  return last;
}

}  // namespace paths
