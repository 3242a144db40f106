// httpTransfer and the Network command against a real loopback server (server.py, started by
// with_server.sh, which passes its ports in the environment). The server records every request
// as the bytes arrived; each test reads the records of its own requests through /_log.
//
// Only 127.0.0.1 is ever addressed. The cookie store is the system's: WinINet's under Wine, on
// linux the cookie file under the XDG_DATA_HOME the wrapper made for this run.
#include <gtest/gtest.h>

#include <ctime>
#include <cstdlib>

#include "bridge/dispatch.h"
#include "bridge/network_command.h"
#include "common/json_map.h"
#include "common/trace.h"
#include "http/transfer.h"

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string base() { return "http://127.0.0.1:" + env("VANTRELL_TEST_HTTP_PORT"); }
std::string hostLine() { return "Host: 127.0.0.1:" + env("VANTRELL_TEST_HTTP_PORT") + "\r\n"; }
const std::string agentLine = "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n";

// The requests the server received since the last call, each exactly as it arrived.
std::vector<std::string> serverLog() {
  HttpTransfer t;
  t.url = base() + "/_log";
  t.cookies = std::string();  // keeps the store out of it
  std::string all = httpTransfer(t);
  std::vector<std::string> out;
  const std::string end = "\r\n=====\r\n";
  for (size_t from = 0, at; (at = all.find(end, from)) != std::string::npos; from = at + end.size())
    out.push_back(all.substr(from, at - from));
  return out;
}

std::string network(const std::string& url, const std::string& method = "", const std::string& data = "",
                    const std::string& isUtf8 = "") {
  JsonMap p;
  p.put("url", url);
  if (!method.empty()) p.put("method", method);
  if (!data.empty()) p.put("data", data);
  if (!isUtf8.empty()) p.put("isUtf8", isUtf8);
  return networkCommand("request", p);
}

std::string get(const std::string& url, HttpTransfer t = {}) {
  t.url = url;
  return httpTransfer(t);
}

class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(env("VANTRELL_TEST_HTTP_PORT").empty()) << "run through tests/http/with_server.sh";
    serverLog();
  }
};

}  // namespace

TEST_F(Http, GetSendsTheCompletedBlockAndNoBody) {
  HttpTransfer t;
  t.url = base() + "/plain";
  t.data = "x=1";
  EXPECT_EQ(httpTransfer(t), "ok");
  EXPECT_EQ(t.headers, "Accept: */*\r\nReferer: " + t.url + "\r\nAccept-Language: zh-cn");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "GET /plain HTTP/1.1\r\n" + hostLine() + agentLine + "Accept: */*\r\nReferer: " + t.url +
                        "\r\nAccept-Language: zh-cn\r\n\r\n");
  EXPECT_NE(t.responseHeaders.find("HTTP/1.1 200"), std::string::npos) << t.responseHeaders;
}

TEST_F(Http, FormPostSendsContentTypeAndTheThreeBytes) {
  HttpTransfer t;
  t.url = base() + "/form";
  t.method = 1;
  t.data = "a=1";
  EXPECT_EQ(httpTransfer(t), "ok");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "POST /form HTTP/1.1\r\n" + hostLine() + "Content-Length: 3\r\n" + agentLine +
                        "Accept: */*\r\nReferer: " + t.url +
                        "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\na=1");
}

TEST_F(Http, BytesBodyWinsOverTextAndGivenHeadersGoFirst) {
  HttpTransfer t;
  t.url = base() + "/put";
  t.method = 3;
  t.data = "text";
  t.postBytes = std::string("b\0y", 3);
  t.headers = "X-Test: 1\r\nUser-Agent: Tool/9";
  EXPECT_EQ(httpTransfer(t), "ok");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, 16), "PUT /put HTTP/1.");
  EXPECT_NE(log[0].find("User-Agent: Tool/9\r\n"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("X-Test: 1\r\nUser-Agent: Tool/9\r\nAccept: */*\r\nReferer: "), std::string::npos) << log[0];
  EXPECT_EQ(log[0].substr(log[0].size() - 3), std::string("b\0y", 3));
}

TEST_F(Http, SchemelessAddressWithPathAndQuery) {
  std::string url = "127.0.0.1:" + env("VANTRELL_TEST_HTTP_PORT") + "/a?b=1";
  EXPECT_EQ(get(url), "ok");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].substr(0, log[0].find("\r\n") + 2), "GET /a?b=1 HTTP/1.1\r\n");
  EXPECT_NE(log[0].find(hostLine()), std::string::npos);
  EXPECT_NE(log[0].find("Referer: " + url + "\r\n"), std::string::npos);
}

TEST_F(Http, RedirectsFollowedUnlessTurnedOff) {
  HttpTransfer followed;
  EXPECT_EQ(get(base() + "/redirect", followed), "target");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].substr(0, 22), "GET /target HTTP/1.1\r\n");

  HttpTransfer stay;
  stay.url = base() + "/redirect";
  stay.noRedirect = true;
  EXPECT_EQ(httpTransfer(stay), "moved");
  EXPECT_EQ(stay.responseHeaders.substr(0, 13), "HTTP/1.1 302 ");
  EXPECT_EQ(serverLog().size(), 1u);
}

TEST_F(Http, PostRedirectedBy302BecomesAGetWithoutBody) {
  EXPECT_EQ(network(base() + "/redirect", "POST", "a=1"), "target");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].substr(0, 5), "POST ");
  EXPECT_EQ(log[1].substr(0, 22), "GET /target HTTP/1.1\r\n");
  EXPECT_EQ(log[1].substr(log[1].size() - 4), "\r\n\r\n");
  EXPECT_EQ(log[1].find("Content-"), std::string::npos) << log[1];
}

TEST_F(Http, SetCookiesCollectedAndMerged) {
  HttpTransfer t;
  t.url = base() + "/cookies/set";
  t.cookies = "a=1; sid=3";
  EXPECT_EQ(httpTransfer(t), "set");
  EXPECT_EQ(t.setCookies, "sid=7; lang=cn; a=1");
  EXPECT_EQ(*t.cookies, "sid=7; lang=cn; a=1");
  EXPECT_NE(t.responseHeaders.find("Set-Cookie: sid=7; Path=/\r\n"), std::string::npos) << t.responseHeaders;
  EXPECT_NE(t.headers.find("\r\nCookie: a=1; sid=3"), std::string::npos);

  HttpTransfer raw;
  raw.url = base() + "/cookies/set";
  raw.cookies = "a=1";
  raw.mergeCookies = false;
  httpTransfer(raw);
  EXPECT_EQ(raw.setCookies, "sid=7; lang=cn");
  EXPECT_EQ(*raw.cookies, "a=1");

  HttpTransfer none;
  none.url = base() + "/plain";
  none.cookies = std::string();
  httpTransfer(none);
  EXPECT_EQ(none.setCookies, "");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("Cookie: a=1; sid=3\r\n"), std::string::npos) << log[0];
}

TEST_F(Http, CookieStoreCarriesCookiesBetweenRequests) {
  std::string mark = std::to_string(std::time(nullptr));
  EXPECT_EQ(network(base() + "/cookies/keep?v=" + mark), "kept");
  std::string sent = network(base() + "/cookies/show");
  EXPECT_NE(sent.find("keep=" + mark), std::string::npos) << sent;
  EXPECT_NE(sent.find("session=1"), std::string::npos) << sent;
  // Given cookies replace the store's.
  HttpTransfer own;
  own.cookies = "mine=1";
  EXPECT_EQ(get(base() + "/cookies/show", own), "mine=1");
}

TEST_F(Http, Utf8BodiesConvertedOnlyWhenMarked) {
  EXPECT_EQ(network(base() + "/utf8", "", "", "1"), "中文ok");
  EXPECT_EQ(network(base() + "/utf8"), "\xE4\xB8\xAD\xE6\x96\x87ok");
  EXPECT_EQ(network(base() + "/utf8", "", "", "true"), "\xE4\xB8\xAD\xE6\x96\x87ok");
#ifdef _WIN32
  EXPECT_EQ(network(base() + "/badutf8", "", "", "1"), "a??b");
#else
  EXPECT_EQ(network(base() + "/badutf8", "", "", "1"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
#endif
}

TEST_F(Http, BodyCutAtZeroByte) {
  EXPECT_EQ(network(base() + "/zero"), "ab");
  EXPECT_EQ(network(base() + "/zero", "", "", "1"), "ab");
  EXPECT_EQ(get(base() + "/zero"), std::string("ab\0cd", 5));
}

TEST_F(Http, JsonBodyReachesThePageAsAValue) {
  std::string param = "{\"url\":\"" + base() + "/json\"}";
  std::string reply = dispatchRequest("{\"className\":\"Network\",\"fnName\":\"request\",\"param\":\"" +
                                      escapeUnicode(param) + "\"}");
  EXPECT_EQ(reply, "{\"data\":{\"a\":1},\"code\":\"\\u0030\",\"msg\":\"\\u6210\\u529F\"}");
}

TEST_F(Http, ErrorStatusBodyIsReturned) { EXPECT_EQ(network(base() + "/status404"), "not here"); }

TEST_F(Http, CommandNamesAreExact) {
  static std::vector<std::string> traced;
  traced.clear();
  setTraceObserver([](TraceLevel, const std::string& text) { traced.push_back(text); });
  JsonMap p;
  p.put("url", base() + "/plain");
  EXPECT_EQ(networkCommand("Request", p), "");
  setTraceObserver(nullptr);
  EXPECT_EQ(traced, (std::vector<std::string>{"[Native] Network::Request", "[Native] Undefined Network::Request"}));
  EXPECT_TRUE(serverLog().empty());
}

TEST_F(Http, FailuresGiveEmptyData) {
  EXPECT_EQ(network("http://127.0.0.1:" + env("VANTRELL_TEST_CLOSED_PORT") + "/x"), "");
  EXPECT_EQ(network(""), "");
  HttpTransfer hostless;
  hostless.url = "";
  hostless.headers = "X: 1";
  EXPECT_EQ(httpTransfer(hostless), "");
  EXPECT_EQ(network("http://127.0.0.1:99999/x"), "");
  // One past the last port: cut to 16 bits it would be the server's own port.
  EXPECT_EQ(network("http://127.0.0.1:" + std::to_string(65536 + std::stoi(env("VANTRELL_TEST_HTTP_PORT"))) + "/plain"),
            "");
  EXPECT_TRUE(serverLog().empty());
}

TEST_F(Http, NoHeaderInjection) {
  EXPECT_EQ(network(base() + "/plain\r\nX-Evil: 1"), "");
  EXPECT_EQ(network(base() + "/plain\nX-Evil: 1"), "");
  EXPECT_EQ(network(base() + "/plain\x7f"), "");  // DEL is a control character as well
  EXPECT_EQ(network(base() + "/plain\tX"), "");
  network(base() + "/echo", "POST", "a=1\r\nX-Evil: 1\r\n\r\n");
  auto log = serverLog();
  ASSERT_EQ(log.size(), 1u);
  std::string head = log[0].substr(0, log[0].find("\r\n\r\n"));
  EXPECT_EQ(head.find("X-Evil"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("\r\n\r\na=1\r\nX-Evil: 1\r\n\r\n"), std::string::npos) << log[0];
}

TEST_F(Http, StalledServerEndsAtTheIdleLimit) {
  HttpTransfer t;
  t.url = "http://127.0.0.1:" + env("VANTRELL_TEST_STALL_PORT") + "/x";
  t.limits = {2000, 2000, defaultHttpLimits.maxBodyBytes};
  EXPECT_EQ(httpTransfer(t), "");
}

TEST_F(Http, EndlessBodyStopsAtTheCap) {
  HttpTransfer t;
  t.url = base() + "/endless";
  t.limits = {defaultHttpLimits.connectMs, defaultHttpLimits.idleMs, 1u << 20};
  EXPECT_EQ(httpTransfer(t), "");
  EXPECT_EQ(get(base() + "/kb").size(), 1024u);  // and the next request still works
}

// With the limits the Network command really uses (slow: run on their own).
TEST_F(Http, DefaultLimitsStalledServer) {
  EXPECT_EQ(network("http://127.0.0.1:" + env("VANTRELL_TEST_STALL_PORT") + "/x"), "");
}

TEST_F(Http, DefaultLimitsEndlessBody) { EXPECT_EQ(network(base() + "/endless"), ""); }

TEST_F(Http, HttpsVerifiesTheServersCertificate) {
  std::string url = "https://127.0.0.1:" + env("VANTRELL_TEST_HTTPS_PORT") + "/plain";
  ASSERT_FALSE(env("VANTRELL_TEST_HTTPS_PORT").empty());
  // Not trusted: refused, no plain-text fallback.
  EXPECT_EQ(get(url), "");
#ifdef _WIN32
  // Wine's chain engine does not take a root added at run time (the request still fails with
  // ERROR_INTERNET_INVALID_CA), so the trusted case is shown on linux only; the secure flag
  // and the port choice are shown by RequestFlagsAndPorts.
  GTEST_SKIP() << "no trusted test certificate under Wine";
#else
  HttpTransfer trusted;
  trusted.extraAuthorities = env("VANTRELL_TEST_CERT");
  trusted.url = url;
  EXPECT_EQ(httpTransfer(trusted), "ok");
  EXPECT_EQ(trusted.headers, "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn");
#endif
}

namespace {
int observedPort = -1;
unsigned long observedFlags = 0;
void observe(int port, unsigned long flags) {
  observedPort = port;
  observedFlags = flags;
}
}  // namespace

// What each address hands the system: the port always; on win32 the WinINet request flags
// (reload | need file, then secure or ignore-redirect-to-https, no cookies, no auto redirect).
TEST_F(Http, RequestFlagsAndPorts) {
  const std::string tls = env("VANTRELL_TEST_HTTPS_PORT"), plain = env("VANTRELL_TEST_HTTP_PORT");
  const struct { std::string url; bool cookiesGiven; bool noRedirect; int port; unsigned long flags;
  } cases[] = {
      {"https://127.0.0.1:" + tls + "/plain", false, false, std::stoi(tls), 0x80800010},
      {"HTTPS://127.0.0.1/none", false, false, 443, 0x80800010},  // nothing listens on loopback 443
      {"http://127.0.0.1:" + plain + "/plain", false, false, std::stoi(plain), 0x80004010},
      {"127.0.0.1:" + plain + "/plain", true, false, std::stoi(plain), 0x80084010},
      {"http://127.0.0.1:" + plain + "/redirect", true, true, std::stoi(plain), 0x80284010},
      // The last port goes out as it is (nothing listens there); one past it never reaches the
      // system, which would cut it to 16 bits: port 0, a default port to some stacks.
      {"http://127.0.0.1:65535/x", false, false, 65535, 0x80004010},
      {"http://127.0.0.1:65536/x", false, false, -1, 0},
  };
  httpio::setRequestObserver(observe);
  for (const auto& c : cases) {
    observedPort = -1;
    observedFlags = 0;
    HttpTransfer t;
    t.url = c.url;
    if (c.cookiesGiven) t.cookies = std::string();
    t.noRedirect = c.noRedirect;
    t.limits.connectMs = 3000;
    httpTransfer(t);
    EXPECT_EQ(observedPort, c.port) << c.url;
#ifdef _WIN32
    EXPECT_EQ(observedFlags, c.flags) << c.url;
#endif
  }
  httpio::setRequestObserver(nullptr);
}
