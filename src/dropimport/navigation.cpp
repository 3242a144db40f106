// Navigation filter, address decoding and the start of the dropped-file import.
#include "dropimport/navigation.h"

#include "common/globals.h"
#include "common/trace.h"
#include "dropimport/import.h"
#include "platform/path_syntax.h"
#include "platform/text.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool endsWithHtml(const std::string& path) {
  if (path.size() < 5) return false;
  std::string tail = path.substr(path.size() - 5);
  for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".html";
}

}  // namespace

std::string decodeUrl(const std::string& text, bool convert) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];  // also a "%" that starts no escape
  }
  return convert ? text::convert(out, text::CodePage::Utf8, text::CodePage::Program) : out;
}

int filterNavigation(const std::string& address) {
  const std::string a = decodeUrl(address, true);
  if (a.compare(0, 8, "file:///") != 0) return a.compare(0, 15, "chrome-devtools") == 0 ? 0 : 1;
  const std::string path = path_syntax::pathOfFileAddress(a);
  if (a == pageUrl) {
    traceInfo("载入 APP 主界面");
    return 0;
  }
  // A fragment or query of a page goes on; it is looked for in the address as the browser sent
  // it, since a dropped file's own "#" or "?" arrives percent-encoded (and on win32 a character
  // code page 936 cannot hold decodes to "?"), and that file must be imported, not opened.
  if (address.find_first_of("#?") != std::string::npos) return 0;
  if (path.find(runDirectory) != std::string::npos && endsWithHtml(path)) return 0;
  importDroppedFile(path);
  return 1;
}
