// Address parts of the HTTP transfer. Two choices differ from a plain reading of the rules:
// the default port follows the same "https://" test as the secure flag (a host such as
// "httpserver.example" without a scheme is plain http on port 80), and the host is looked
// for after the scheme, so a host that also occurs inside "http://" (such as "t") does not
// pull the scheme's slashes into the path.
#include "http/url_parts.h"

#include "common/numbers.h"

namespace httptext {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

size_t findNoCase(std::string_view text, std::string_view part, size_t from) {
  return lower(text).find(lower(part), from);
}

bool containsNoCase(std::string_view text, std::string_view part) {
  return findNoCase(text, part) != std::string::npos;
}

std::string trimSpaces(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

}  // namespace httptext

using httptext::lower;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string textBetween(std::string_view text, std::string_view opening, std::string_view closing) {
  size_t open = text.find(opening);
  if (open == std::string_view::npos) return {};
  size_t from = open + opening.size();
  size_t close = text.find(closing, from);
  if (close == std::string_view::npos) return {};
  return std::string(text.substr(from, close - from));
}

bool isSecureUrl(std::string_view url) { return lower(url.substr(0, 8)) == "https://"; }

std::string hostOfUrl(std::string_view url, bool keepPort) {
  std::string u = lower(url);
  if (u.empty() || u.back() != '/') u += '/';
  if (!startsWith(u, "https://") && u.find("http://") == std::string::npos) u = "http://" + u;
  std::string host = textBetween(u, startsWith(u, "https://") ? "https://" : "http://", "/");
  if (!keepPort) {
    size_t colon = host.find(':');
    if (colon != std::string::npos) host.erase(colon);
  }
  return host;
}

long long portOfUrl(std::string_view url) {
  std::string host = hostOfUrl(url, true);
  size_t colon = host.rfind(':');
  if (colon != std::string::npos) return textToInt(std::string_view(host).substr(colon + 1));
  return isSecureUrl(url) ? 443 : 80;
}

std::string pathOfUrl(std::string_view url) {
  std::string u = lower(url);
  size_t from = startsWith(u, "https://") ? 8 : startsWith(u, "http://") ? 7 : 0;
  size_t host = u.find(hostOfUrl(url, false), from);
  if (host == std::string::npos) host = from;
  size_t slash = url.find('/', host);
  if (slash == std::string_view::npos) return "/";
  return std::string(url.substr(slash));
}
