// httpTransfer: prepares the request from the address and the caller's inputs, has the
// platform carry it out, then reads the cookies the response set.
//
// Refused before any request is made: an address holding control characters (CR or LF would
// add header lines through the Referer line and the request line) and a port outside 0 to
// 65535 (WinINet would silently cut it to 16 bits and connect elsewhere).
#include "http/transfer.h"

#include "http/headers.h"
#include "http/url_parts.h"

namespace {

bool hasControlCharacters(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string httpTransfer(HttpTransfer& t) {
  if (hasControlCharacters(t.url)) return {};
  long long port = portOfUrl(t.url);
  if (port < 0 || port > 65535) return {};
  int method = methodIndexOf(t.method);

  httpio::Request r;
  r.verb = verbOf(method);
  r.secure = isSecureUrl(t.url);
  r.agent = agentOf(t.headers);
  r.host = hostOfUrl(t.url, false);
  r.port = int(port);
  r.path = pathOfUrl(t.url);
  r.useCookieStore = !t.cookies.has_value();
  r.noRedirect = t.noRedirect;
  r.proxy = t.proxy;
  r.headers = completeHeaders(t.headers, t.url, method, t.cookies ? *t.cookies : std::string());
  r.sendBody = method != 0;
  if (r.sendBody) r.body = t.postBytes.empty() ? t.data : t.postBytes;
  r.limits = t.limits;
  r.extraAuthorities = t.extraAuthorities;

  httpio::Response answer = httpio::transfer(r);
  if (!answer.opened) return {};
  t.headers = r.headers;
  t.responseHeaders = normaliseSetCookieNames(answer.headers);
  t.setCookies = collectSetCookies(t.responseHeaders);
  if (t.mergeCookies && t.cookies) {
    t.setCookies = mergeCookieTexts(*t.cookies, t.setCookies);
    *t.cookies = t.setCookies;
  }
  return answer.body;
}
