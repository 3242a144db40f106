// Network "request" (see network_command.h).
#include "bridge/network_command.h"

#include "bridge/command_table.h"
#include "common/trace.h"
#include "http/transfer.h"
#include "platform/text.h"

// Trims blanks and tabs from both ends, then needs exactly four characters that equal "post" once
// ASCII capitals are lowered. For example, " Post\t" gives b=1 and e=4, four letters, so it is
// true. "POSTS" has five characters, and an empty or all-blank text finds npos, so both are false.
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

namespace {

std::string request(const JsonMap& p) {
  HttpTransfer transfer;
  transfer.url = p.get("url");
  // Only a POST request sets method 1; every other value, including an empty one, leaves 0.
  transfer.method = asksForPost(p.get("method")) ? 1 : 0;
  transfer.data = p.get("data");
  std::string body = httpTransfer(transfer);
  // Not text::convert: on linux both sides are UTF-8 and it would pass invalid bytes through.
  std::string out = p.get("isUtf8") == "1"
                        ? text::fromUtf16(text::toUtf16(body, text::CodePage::Utf8), text::CodePage::Program)
                        : std::move(body);
  // The answer ends at the first zero byte, so a body of "ab\0cd" answers "ab".
  size_t zero = out.find('\0');
  if (zero != std::string::npos) out.erase(zero);
  return out;
}

const Command commands[] = {
    {"request", request},
};

}  // namespace

std::string networkCommand(const std::string& fn, const JsonMap& p) {
  traceInfo("[Native] Network::" + fn);
  return runCommand("Network", commands, fn, p, "");
}
