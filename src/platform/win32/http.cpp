// HTTP on win32 over WinINet: one internet handle, connection and request per call, closed
// in that order (request, connection, internet handle) by their owners going out of scope.
//
// Besides the documented calls this sets the connect, send and receive time-outs on the
// internet handle and again on the request: WinINet's receive time-out is unlimited under
// some versions, and the call runs inside the page's $call. A read that fails
// (the receive time-out, a dropped connection) gives an empty body rather than a cut one.
#include "platform/http.h"

#include <windows.h>
#include <wininet.h>

namespace httpio {
namespace {

RequestObserver observer = nullptr;

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET h) : h_(h) {}
  ~InternetHandle() {
    if (h_) InternetCloseHandle(h_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

void setTimeOut(HINTERNET h, DWORD option, int ms) {
  DWORD value = DWORD(ms);
  InternetSetOptionA(h, option, &value, sizeof value);
}

void setTimeOuts(HINTERNET h, const Limits& limits) {
  setTimeOut(h, INTERNET_OPTION_CONNECT_TIMEOUT, limits.connectMs);
  setTimeOut(h, INTERNET_OPTION_SEND_TIMEOUT, limits.idleMs);
  setTimeOut(h, INTERNET_OPTION_RECEIVE_TIMEOUT, limits.idleMs);
}

DWORD requestFlags(const Request& r) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (!r.useCookieStore) flags |= INTERNET_FLAG_NO_COOKIES;
  if (r.noRedirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= r.secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

}  // namespace

void setRequestObserver(RequestObserver o) { observer = o; }

Response transfer(const Request& r) {
  Response out;
  std::string proxyText = r.secure ? r.proxy : "http=" + r.proxy;
  InternetHandle internet(r.proxy.empty()
                              ? InternetOpenA(r.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, "", "", 0)
                              : InternetOpenA(r.agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxyText.c_str(), "", 0));
  if (!internet) return out;
  setTimeOuts(internet.get(), r.limits);

  InternetHandle connection(InternetConnectA(internet.get(), r.host.c_str(), INTERNET_PORT(r.port), "", "",
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return out;
  DWORD flags = requestFlags(r);
  if (observer) observer(r.port, flags);
  InternetHandle request(HttpOpenRequestA(connection.get(), r.verb.c_str(), r.path.c_str(), "HTTP/1.1", nullptr,
                                          nullptr, flags, 0));
  if (!request) return out;
  setTimeOuts(request.get(), r.limits);  // Wine takes the send and receive time-outs only here
  out.opened = true;

  // The send's own result is not examined: a failed send shows as an empty body.
  HttpSendRequestA(request.get(), r.headers.c_str(), DWORD(r.headers.size()),
                   r.sendBody && !r.body.empty() ? const_cast<char*>(r.body.data()) : nullptr,
                   r.sendBody ? DWORD(r.body.size()) : 0);

  char buffer[1024];
  bool whole = true;
  for (;;) {
    DWORD n = 0;
    if (!InternetReadFile(request.get(), buffer, sizeof buffer, &n)) {
      whole = false;
      break;
    }
    if (n == 0) break;
    if (out.body.size() + n > r.limits.maxBodyBytes) {
      whole = false;
      break;
    }
    out.body.append(buffer, n);
  }
  if (!whole) out.body.clear();

  // A buffer of 5000 spaces: headers that do not fit leave it as it is.
  char headers[5001];
  memset(headers, ' ', 5000);
  headers[5000] = '\0';
  DWORD length = 5000;
  HttpQueryInfoA(request.get(), HTTP_QUERY_RAW_HEADERS_CRLF, headers, &length, nullptr);
  out.headers = headers;
  return out;
}

}  // namespace httpio
