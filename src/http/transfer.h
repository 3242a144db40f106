// httpTransfer: one complete HTTP or HTTPS request for the program, with cookies.
//
// A general routine with optional inputs and outputs; the Network command uses only the url,
// the method index and the text body. Failure is empty bytes, with the outputs left as they
// were.
#pragma once
#include <optional>
#include <string>

#include "platform/http.h"

// Limits of every transfer: a stalled or endless server must not hold the page's call forever.
inline constexpr httpio::Limits defaultHttpLimits{10000, 20000, 64u * 1024 * 1024};

struct HttpTransfer {
  std::string url;
  int method = 0;  // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
  std::string data;
  std::optional<std::string> cookies;  // given: sent instead of the system's store; merged on return
  std::string setCookies;              // out
  std::string headers;                 // in: extra lines; out: the block that was sent
  std::string responseHeaders;         // out
  bool noRedirect = false;
  std::string postBytes;  // takes precedence over data
  std::string proxy;
  bool mergeCookies = true;
  httpio::Limits limits = defaultHttpLimits;
  std::string extraAuthorities;  // tests: a PEM file trusted in place of the system's certificates
};

// The response body; empty on failure.
std::string httpTransfer(HttpTransfer& transfer);
