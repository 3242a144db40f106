// Header texts of the HTTP transfer: agent choice, header completion, Set-Cookie collection
// and the cookie merge. Searches are exact and case-sensitive unless said otherwise.
#include "http/headers.h"

#include <unordered_set>
#include <vector>

#include "http/url_parts.h"
#include "platform/text.h"

using httptext::containsNoCase;
using httptext::trimSpaces;

namespace {

// Indexed by methodIndexOf, so the order must match the method numbers of HttpTransfer (0 GET, 1
// POST and so on).
const char* const verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Empty pieces are kept: split("a;;b", ";") gives "a", "", "b", and an empty text gives one empty
// string.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(separator, from);
    out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + separator.size();
  }
  return out;
}

// Cookie items of a cookie text: spaces (ASCII and full-width) removed, split at ";". Empty
// items are dropped: an empty text holds no cookies.
std::vector<std::string> cookieItems(std::string_view cookies) {
  // The text goes through UTF-16 so the full-width space U+3000 can be dropped as a single unit
  // before converting back to the system code page.
  std::u16string units = text::toUtf16(cookies, text::CodePage::System);
  std::u16string kept;
  for (char16_t u : units)
    if (u != u' ' && u != u'\u3000') kept.push_back(u);
  std::vector<std::string> items;
  for (std::string& item : split(text::fromUtf16(kept, text::CodePage::System), ";"))
    if (!item.empty()) items.push_back(std::move(item));
  return items;
}

// With no '=', substr up to npos keeps the whole item, so "flag" is its own name.
std::string cookieName(std::string_view item) { return trimSpaces(item.substr(0, item.find('='))); }

// Drops the trailing "; " separator; a text shorter than n is emptied rather than underflowing.
void eraseLast(std::string& text, size_t n) { text.erase(text.size() >= n ? text.size() - n : 0); }

}  // namespace

int methodIndexOf(int method) { return method >= 0 && method <= 7 ? method : 0; }

const char* verbOf(int method) { return verbs[methodIndexOf(method)]; }

std::string agentOf(std::string_view headers) {
  // The test ignores case but textBetween does not, so "user-agent: X" leaves agent empty and the
  // fallback takes everything after the block's first colon. The appended CR LF lets a User-Agent
  // on the last line be closed.
  if (!containsNoCase(headers, "User-Agent:")) return "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
  std::string agent = trimSpaces(textBetween(std::string(headers) + "\r\n", "User-Agent:", "\r\n"));
  if (agent.empty()) {
    size_t colon = headers.find(':');
    agent = trimSpaces(headers.substr(colon + 1));
  }
  return agent;
}

std::string completeHeaders(std::string headers, std::string_view url, int method, std::string_view cookies) {
  // An empty block starts with Accept, so it has no leading CR LF.
  if (headers.empty())
    headers = "Accept: */*";
  else if (!contains(headers, "Accept:"))
    headers += "\r\nAccept: */*";
  if (!contains(headers, "Referer:")) headers += "\r\nReferer: " + std::string(url);
  if (!contains(headers, "Accept-Language:")) headers += "\r\nAccept-Language: zh-cn";
  // Only index 1 (POST) gets the form Content-Type.
  if (methodIndexOf(method) == 1 && !contains(headers, "Content-Type:"))
    headers += "\r\nContent-Type: application/x-www-form-urlencoded";
  // Cookies that already hold "Cookie:" are added as a line of their own, without a second prefix.
  if (!cookies.empty()) headers += (contains(cookies, "Cookie:") ? "\r\n" : "\r\nCookie: ") + std::string(cookies);
  return headers;
}

// The replacement has the same length, so positions found later stay valid.
std::string normaliseSetCookieNames(std::string responseHeaders) {
  static const std::string name = "Set-Cookie";
  for (size_t at = httptext::findNoCase(responseHeaders, name); at != std::string::npos;
       at = httptext::findNoCase(responseHeaders, name, at + name.size()))
    responseHeaders.replace(at, name.size(), name);
  return responseHeaders;
}

std::string collectSetCookies(std::string_view responseHeaders) {
  std::string out;
  for (std::string& line : split(responseHeaders, "\r\n")) {
    // This test is case-sensitive, so callers normalise the names first.
    if (!contains(line, "Set-Cookie")) continue;
    std::string cookie;
    // Attributes are cut off: "Set-Cookie: a=1; Path=/" yields "a=1".
    if (contains(line, ";")) {
      cookie = textBetween(line, "Set-Cookie:", ";");
    } else {
      cookie = line;
      for (size_t at; (at = httptext::findNoCase(cookie, "Set-Cookie:")) != std::string::npos;)
        cookie.erase(at, 11);
    }
    out += trimSpaces(cookie) + "; ";
  }
  eraseLast(out, 2);
  return out;
}

// Names and items are looked up in sets: a cookie text from outside may hold thousands of
// items, and comparing each with every other grew with the square of their number.
std::string mergeCookieTexts(std::string_view sent, std::string_view received) {
  // Received items come first, so a sent item is kept only when its name is unused: sent "a=1;
  // b=2" with received "a=9" gives "a=9; b=2".
  std::vector<std::string> merged = cookieItems(received);
  std::unordered_set<std::string> names;
  for (const std::string& m : merged) names.insert(cookieName(m));
  for (std::string& item : cookieItems(sent))
    if (names.insert(cookieName(item)).second) merged.push_back(std::move(item));
  std::string joined;
  for (const std::string& m : merged)
    if (m.size() < 8 || m.compare(m.size() - 8, 8, "=deleted") != 0) joined += m + "; ";
  eraseLast(joined, 2);
  std::vector<std::string> kept;
  std::unordered_set<std::string> seen;
  // Identical items are kept once, in the order they first appear.
  for (std::string& item : split(joined, "; "))
    if (seen.insert(item).second) kept.push_back(std::move(item));
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "; " : "") + kept[i];
  return out;
}
