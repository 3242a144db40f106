// The portable pieces of the HTTP transfer as tables: address parts, the agent choice,
// header completion, Set-Cookie collection and the cookie merge. No network.
#include <gtest/gtest.h>

#include "bridge/network_command.h"
#include "http/headers.h"
#include "http/url_parts.h"

TEST(HttpUrl, HostPortPath) {
  const struct {
    const char *url, *host, *hostPort;
    long long port;
    const char* path;
    bool secure;
  } cases[] = {
      {"h/a?b=1", "h", "h", 80, "/a?b=1", false},
      {"https://Example.COM:81", "example.com", "example.com:81", 81, "/", true},
      {"https://Example.COM", "example.com", "example.com", 443, "/", true},
      {"HTTPS://Example.com/Q?x=Y", "example.com", "example.com", 443, "/Q?x=Y", true},
      {"http://h:81/x", "h", "h:81", 81, "/x", false},
      {"http://h/x", "h", "h", 80, "/x", false},
      {"http://h:81", "h", "h:81", 81, "/", false},
      {"127.0.0.1:8080", "127.0.0.1", "127.0.0.1:8080", 8080, "/", false},
      {"http://h:/x", "h", "h:", 0, "/x", false},
      {"http://h:abc/x", "h", "h:abc", 0, "/x", false},
      // Hosts that also occur inside the scheme keep the scheme's slashes out of the path.
      {"http://t/x", "t", "t", 80, "/x", false},
      {"https://s", "s", "s", 443, "/", true},
      // Only "https://" makes the default port 443: this is a host name, not a scheme.
      {"httpserver.test/x", "httpserver.test", "httpserver.test", 80, "/x", false},
      {"", "", "", 80, "/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostOfUrl(c.url, false), c.host) << c.url;
    EXPECT_EQ(hostOfUrl(c.url, true), c.hostPort) << c.url;
    EXPECT_EQ(portOfUrl(c.url), c.port) << c.url;
    EXPECT_EQ(pathOfUrl(c.url), c.path) << c.url;
    EXPECT_EQ(isSecureUrl(c.url), c.secure) << c.url;
  }
}

TEST(HttpUrl, TextBetween) {
  const struct { const char* text; const char* open; const char* close; const char* out; } cases[] = {
      {"a[b]c[d]", "[", "]", "b"},
      {"a[b", "[", "]", ""},
      {"a]b[", "[", "]", ""},
      {"Set-Cookie: x=1; Path=/", "Set-Cookie:", ";", " x=1"},
      {"set-cookie: x=1;", "Set-Cookie:", ";", ""},
      {"[]", "[", "]", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(textBetween(c.text, c.open, c.close), c.out) << c.text;
}

TEST(HttpHeaders, AgentChoice) {
  const std::string ours = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";
  EXPECT_EQ(agentOf(""), ours);
  EXPECT_EQ(agentOf("Accept: x"), ours);
  EXPECT_EQ(agentOf("User-Agent:  Tool/1 "), "Tool/1");
  EXPECT_EQ(agentOf("Accept: x\r\nUser-Agent: Tool/2\r\nReferer: r"), "Tool/2");
  // Found in another letter case but not cut out exactly: the text after the first colon.
  EXPECT_EQ(agentOf("user-agent: Tool/3"), "Tool/3");
}

TEST(HttpHeaders, Completion) {
  const std::string url = "http://h/p";
  const struct { const char* headers; int method; const char* cookies; const char* out; } cases[] = {
      {"", 0, "", "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"", 1, "",
       "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded"},
      {"", 3, "", "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"X: 1", 0, "", "X: 1\r\nAccept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: t", 1, "",
       "Accept: a\r\nReferer: r\r\nAccept-Language: en\r\nContent-Type: t"},
      // Searches are case-sensitive: a lower-case name does not count.
      {"accept: a", 0, "", "accept: a\r\nAccept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn"},
      {"", 0, "a=1; b=2", "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\nCookie: a=1; b=2"},
      {"", 0, "Cookie: a=1", "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\nCookie: a=1"},
  };
  for (const auto& c : cases) EXPECT_EQ(completeHeaders(c.headers, url, c.method, c.cookies), c.out) << c.headers;
}

TEST(HttpHeaders, VerbsAndMethodIndexes) {
  const char* verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(verbOf(i), verbs[i]);
  EXPECT_STREQ(verbOf(8), "GET");
  EXPECT_STREQ(verbOf(-1), "GET");
}

TEST(HttpCookies, SetCookieCollection) {
  const std::string spaces(5000, ' ');  // what a failed header query leaves
  const struct { const char* headers; const char* setCookies; } cases[] = {
      {"HTTP/1.1 200 OK\r\nset-cookie: sid=7; Path=/\r\nSet-Cookie: lang=cn\r\n\r\n", "sid=7; lang=cn"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\nSET-COOKIE:   a=1  \r\n\r\n", "a=1"},
      {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1; HttpOnly\r\nSet-Cookie: b=2; Path=/; Secure\r\n\r\n", "a=1; b=2"},
      {spaces.c_str(), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(collectSetCookies(normaliseSetCookieNames(c.headers)), c.setCookies) << c.headers;
  EXPECT_EQ(normaliseSetCookieNames("set-cookie: x\r\nSET-COOKIE: y\r\nv: set-COOKIE"),
            "Set-Cookie: x\r\nSet-Cookie: y\r\nv: Set-Cookie");
}

TEST(HttpCookies, Merge) {
  // clang-format off
  const struct { const char* sent; const char* received; const char* merged; } cases[] = {
      {"a=1; b=2", "b=3; c=deleted", "b=3; a=1"},
      {"a=1", "", "a=1"},
      {"", "x=1; y=2", "x=1; y=2"},
      {"", "", ""},
      {"a=1; a=1", "", "a=1"},
      {"a = 1 ;\xE3\x80\x80" "b=2", "", "a=1; b=2"},  // ASCII and full-width spaces go (UTF-8 text)
      {"a=1; b=2", "a=deleted", "b=2"},
      {"flag; a=1", "flag", "flag; a=1"},
      {"a=1; a=2", "", "a=1"},                    // the first sent value of a name wins
      {"b=9", "b=1; x=1; b=2", "b=1; x=1; b=2"},  // received ones all stay
  };
  // clang-format on
  for (const auto& c : cases) {
#ifdef _WIN32
    if (std::string(c.sent).find('\xE3') != std::string::npos) continue;  // UTF-8 bytes, not this code page
#endif
    EXPECT_EQ(mergeCookieTexts(c.sent, c.received), c.merged) << c.sent << " + " << c.received;
  }
#ifdef _WIN32
  EXPECT_EQ(mergeCookieTexts("a=1;\xA1\xA1" "b=2", ""), "a=1; b=2");  // the full-width space in code page 936
#endif
}

TEST(NetworkCommand, WhichMethodsAskForPost) {
  const struct { const char* method; bool post; } cases[] = {
      {"POST", true}, {"post", true}, {"Post", true}, {" POST ", true},
      {"", false}, {"GET", false}, {"PUT", false}, {"POSTS", false}, {"1", false}, {"PO ST", false},
  };
  for (const auto& c : cases) EXPECT_EQ(asksForPost(c.method), c.post) << c.method;
}
