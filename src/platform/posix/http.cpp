// HTTP on linux over libcurl, sending what WinINet sends for the same request: the same
// request line and target, the transport's Host line (and Content-Length when there is a
// body) followed by User-Agent and the caller's header block in its order, the same body.
// libcurl adds none of its own lines (Accept, Content-Type and Expect are suppressed).
//
// Redirects are followed here rather than by libcurl so that each hop's header lines stay
// ours: 301, 302 and 303 turn a request with a body into a GET without it (dropping its
// Content-Type line), 307 and 308 repeat it; at most 20 hops, http and https only.
//
// The system's cookie store is a Netscape-format cookie file in the user's data folder
// (vantrell/cookies.txt, mode 0600), read before and written after each transfer. libcurl
// puts the store's Cookie line right after Host, where WinINet appends it last: servers do
// not depend on header order, so that one line keeps libcurl's place. Cookies
// without an expiry end with the process that received them, as in WinINet's store: the
// first transfer of a process skips those left in the file by earlier processes.
//
// Time-outs and the body cap come with the request; libcurl verifies https certificates.
#include "platform/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace httpio {
namespace {

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct PartDeleter {
  void operator()(char* p) const { curl_free(p); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;
using Url = std::unique_ptr<CURLU, UrlDeleter>;
using Part = std::unique_ptr<char, PartDeleter>;

constexpr int maxHops = 20;

std::atomic<bool> cookieStoreOpened{false};
RequestObserver observer = nullptr;

// One hop's target.
struct Target {
  bool secure = false;
  std::string host;
  int port = 0;
  std::string path;
};

struct Reception {
  std::string body;
  std::string headers;
  size_t maxBody = 0;
  bool overLimit = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* in = static_cast<Reception*>(user);
  size_t n = size * count;
  if (in->body.size() + n > in->maxBody) {
    in->overLimit = true;
    return 0;  // stops the transfer
  }
  in->body.append(data, n);
  return n;
}

// Header lines of every response arrive here; a status line starts a new block, so the
// block kept is the final response's (not an interim 100 Continue's).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* in = static_cast<Reception*>(user);
  size_t n = size * count;
  if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0) in->headers.clear();
  in->headers.append(data, n);
  return n;
}

bool hasLine(const std::vector<std::string>& lines, const char* name) {
  size_t len = std::strlen(name);
  for (const std::string& l : lines)
    if (l.size() >= len && g_ascii_strncasecmp(l.c_str(), name, len) == 0) return true;
  return false;
}

std::vector<std::string> headerLines(const std::string& block) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= block.size()) {
    size_t at = block.find("\r\n", from);
    std::string line = block.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!line.empty()) lines.push_back(line);
    if (at == std::string::npos) break;
    from = at + 2;
  }
  return lines;
}

List requestLines(const Request& r, bool withBody, const std::vector<std::string>& own) {
  std::vector<std::string> lines;
  if (withBody) lines.push_back("Content-Length: " + std::to_string(r.body.size()));
  if (!hasLine(own, "User-Agent:")) lines.push_back("User-Agent: " + r.agent);
  for (const std::string& l : own)
    if (withBody || g_ascii_strncasecmp(l.c_str(), "Content-Type:", 13) != 0) lines.push_back(l);
  if (!hasLine(lines, "Accept:")) lines.push_back("Accept:");
  if (!hasLine(lines, "Content-Type:")) lines.push_back("Content-Type:");
  lines.push_back("Expect:");
  curl_slist* list = nullptr;
  for (const std::string& l : lines) {
    curl_slist* next = curl_slist_append(list, l.c_str());
    if (!next) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = next;
  }
  return List(list);
}

std::string origin(const Target& t) {
  return std::string(t.secure ? "https://" : "http://") + t.host + ":" + std::to_string(t.port);
}

// The address handed to libcurl. The request line's target is set on its own, exactly; the
// address's path serves the cookie matching, so it carries the target when libcurl can read it.
std::string addressOf(const Target& t) {
  std::string full = origin(t) + t.path;
  Url u(curl_url());
  bool readable =
      u && curl_url_set(u.get(), CURLUPART_URL, full.c_str(), CURLU_PATH_AS_IS | CURLU_ALLOW_SPACE) == CURLUE_OK;
  return readable ? full : origin(t) + "/";
}

// The next hop named by a Location value, resolved against the current target.
bool redirectTarget(const Target& from, const std::string& location, Target& to) {
  Url u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, (origin(from) + from.path).c_str(), CURLU_PATH_AS_IS) != CURLUE_OK ||
      curl_url_set(u.get(), CURLUPART_URL, location.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK)
    return false;
  char *scheme = nullptr, *host = nullptr, *port = nullptr, *path = nullptr, *query = nullptr;
  curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0);
  curl_url_get(u.get(), CURLUPART_HOST, &host, 0);
  curl_url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
  curl_url_get(u.get(), CURLUPART_PATH, &path, 0);
  curl_url_get(u.get(), CURLUPART_QUERY, &query, 0);
  Part s(scheme), h(host), p(port), pa(path), q(query);
  if (!s || !h || !p || !pa) return false;
  std::string sc = s.get();
  if (sc != "http" && sc != "https") return false;
  to.secure = sc == "https";
  to.host = h.get();
  to.port = std::atoi(p.get());
  to.path = std::string(pa.get()) + (q ? "?" + std::string(q.get()) : "");
  return true;
}

std::string locationOf(const std::string& headers) {
  for (const std::string& l : headerLines(headers))
    if (g_ascii_strncasecmp(l.c_str(), "Location:", 9) == 0) {
      size_t b = l.find_first_not_of(" \t", 9);
      return b == std::string::npos ? "" : l.substr(b);
    }
  return {};
}

// The cookie file, made private before libcurl first writes it (libcurl keeps the mode of
// the file it replaces). Empty when the folder cannot be made.
std::string cookieFile() {
  std::string dir = std::string(g_get_user_data_dir()) + "/vantrell";
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return {};
  std::string path = dir + "/cookies.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  fchmod(fd, 0600);
  close(fd);
  return path;
}

void setMethod(CURL* c, const std::string& verb, bool withBody, const std::string& body) {
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  if (verb == "HEAD") {
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (verb != "GET") {
    if (verb != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, verb.c_str());
    if (withBody) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    }
  }
}

}  // namespace

void setRequestObserver(RequestObserver o) { observer = o; }

Response transfer(const Request& r) {
  Response out;
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (r.host.empty()) return out;
  Easy easy(curl_easy_init());
  if (!easy) return out;
  CURL* c = easy.get();
  out.opened = true;

  Reception in;
  in.maxBody = r.limits.maxBodyBytes;
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_PROXY, r.proxy.c_str());  // "" also ignores proxy variables
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(r.limits.connectMs));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((r.limits.idleMs + 999) / 1000));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &in);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &in);
  if (!r.extraAuthorities.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, r.extraAuthorities.c_str());

  std::string jar;
  if (r.useCookieStore) {
    jar = cookieFile();
    if (!jar.empty()) {
      curl_easy_setopt(c, CURLOPT_COOKIEFILE, jar.c_str());
      curl_easy_setopt(c, CURLOPT_COOKIEJAR, jar.c_str());
      if (!cookieStoreOpened.exchange(true)) curl_easy_setopt(c, CURLOPT_COOKIESESSION, 1L);
    } else {
      curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // cookies of this transfer only
    }
  }

  Target target{r.secure, r.host, r.port ? r.port : r.secure ? 443 : 80, r.path};
  if (observer) observer(target.port, 0);
  std::string verb = r.verb;
  bool withBody = r.sendBody;
  std::vector<std::string> own = headerLines(r.headers);
  bool ok = false;
  List lines;  // kept while the handle may read it
  for (int hop = 0; hop <= maxHops; ++hop) {
    lines = requestLines(r, withBody, own);
    if (!lines) break;
    std::string url = addressOf(target);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PATH_AS_IS, 1L);
    // Through a proxy, plain http names the whole address; https goes through a tunnel.
    std::string requestTarget = !r.proxy.empty() && !target.secure ? origin(target) + target.path : target.path;
    curl_easy_setopt(c, CURLOPT_REQUEST_TARGET, requestTarget.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lines.get());
    setMethod(c, verb, withBody, r.body);
    in.body.clear();
    in.headers.clear();
    ok = curl_easy_perform(c) == CURLE_OK;
    if (!ok || r.noRedirect) break;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) break;
    std::string location = locationOf(in.headers);
    Target next;
    if (location.empty() || hop == maxHops || !redirectTarget(target, location, next)) break;
    target = next;
    if (status != 307 && status != 308 && verb != "GET" && verb != "HEAD") {
      verb = "GET";
      withBody = false;
    }
  }
  easy.reset();  // writes the cookie file
  if (!jar.empty()) chmod(jar.c_str(), 0600);

  if (ok && !in.overLimit) out.body = std::move(in.body);
  out.headers = in.headers.empty() || in.headers.size() >= 5000 ? std::string(5000, ' ') : std::move(in.headers);
  return out;
}

}  // namespace httpio
