// Fuzzes the HTTP texts taken from outside: a page's address split into host, port and path,
// a server's header block read for its cookies, and cookie texts merged. Pure text work: no
// request is made.
#include <cstdint>
#include <string>
#include <string_view>

#include "http/headers.h"
#include "http/url_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  hostOfUrl(text, true);
  hostOfUrl(text, false);
  portOfUrl(text);
  pathOfUrl(text);
  textBetween(text, "://", "/");
  collectSetCookies(text);
  // Halves of the input as the sent and the received cookie texts.
  mergeCookieTexts(text.substr(0, size / 2), text.substr(size / 2));
  return 0;
}
