// Network "request": fetches "url" through httpTransfer with no extra headers and no cookies
// of its own (the system's cookie store carries them), and answers the body as text.
//
// With "isUtf8" exactly "1" the body is decoded as UTF-8 (invalid bytes become U+FFFD) and
// written in the program's code page (936 on win32, UTF-8 on linux); otherwise it is passed on
// unchanged. Either way the text ends at its first zero byte.
#include "bridge/network_command.h"

#include "common/trace.h"
#include "http/transfer.h"
#include "platform/text.h"

bool asksForPost(const std::string& method) {
  size_t b = method.find_first_not_of(" \t");
  size_t e = method.find_last_not_of(" \t");
  if (b == std::string::npos || e - b + 1 != 4) return false;
  static const char post[] = "post";
  for (size_t i = 0; i < 4; ++i) {
    char c = method[b + i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != post[i]) return false;
  }
  return true;
}

std::string networkCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Network::" + fn);
  if (fn != "request") {
    traceError("[Native] Undefined Network::" + fn);
    return {};
  }
  HttpTransfer transfer;
  transfer.url = p.get("url");
  transfer.method = asksForPost(p.get("method")) ? 1 : 0;
  transfer.data = p.get("data");
  std::string body = httpTransfer(transfer);
  // Not text::convert: on linux both sides are UTF-8 and it would pass invalid bytes through.
  std::string out = p.get("isUtf8") == "1"
                        ? text::fromUtf16(text::toUtf16(body, text::CodePage::Utf8), text::CodePage::Program)
                        : std::move(body);
  size_t zero = out.find('\0');
  if (zero != std::string::npos) out.erase(zero);
  return out;
}
