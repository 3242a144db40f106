// One HTTP or HTTPS request, made synchronously: win32 over WinINet, linux over libcurl.
//
// The caller has already worked out every part of the request (verb, host, port, target,
// agent, the header block it adds); this service only carries it out and reads the answer.
// When `useCookieStore` is set the system's own cookie store sends and keeps cookies (WinINet's
// store; on linux a per-user cookie file). Redirects are followed unless `noRedirect`.
#pragma once
#include <cstddef>
#include <string>

namespace httpio {

struct Limits {
  int connectMs;        // to open the connection
  int idleMs;           // with no byte sent or received
  size_t maxBodyBytes;  // past it the body is dropped
};

struct Request {
  std::string verb;
  bool secure = false;
  std::string host;  // lower case, without port
  int port = 0;      // 0: the scheme's default
  std::string path;  // the request target, query included
  std::string agent;
  std::string headers;  // lines joined by CR LF, sent after the transport's own lines
  bool sendBody = false;
  std::string body;
  bool useCookieStore = true;
  bool noRedirect = false;
  std::string proxy;  // empty: a direct connection
  Limits limits{};
  std::string extraAuthorities;  // a PEM file of certificates to trust instead of the system's (linux)
};

struct Response {
  bool opened = false;   // false: no request could be made; nothing else is set
  std::string body;      // empty on any failure, and past limits.maxBodyBytes
  std::string headers;   // the final response's raw header block; 5000 spaces when there is none or it is that long
};

Response transfer(const Request& request);

// For tests: told what each transfer hands the system before it sends (win32: the port given
// to InternetConnectA and the flags given to HttpOpenRequestA; linux: the port, flags 0).
using RequestObserver = void (*)(int port, unsigned long flags);
void setRequestObserver(RequestObserver observer);  // null to stop

}  // namespace httpio
