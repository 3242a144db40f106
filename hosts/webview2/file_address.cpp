// A dropped file's address, encoded as Chromium encodes one (see file_address.h).
#include "file_address.h"

namespace wv2host {

std::string fileAddress(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  const bool unc = path.size() > 1 && path[0] == '\\' && path[1] == '\\';
  std::string out = unc ? "file:" : "file:///";
  out.reserve(out.size() + path.size() * 3);
  for (unsigned char c : path) {
    if (c == '\\') {
      out += '/';
    } else if (c <= 0x20 || c >= 0x7F || c == '%' || c == '#' || c == '?' || c == ';') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace wv2host
