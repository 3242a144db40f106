// WebKitGTK host library, part 3: the program's end of the direct channel (call_channel.h).
// A listening socket takes the web process extension's connections on
// the GTK main loop; a peer must run as our user and send the token first, so no other
// program can reach the page's functions through it. Each request is answered before the
// next is read, on the main thread, as the scheme handler answers its requests.
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include "call_channel.h"
#include "webkit_host.h"

namespace wk {
namespace {

struct Server {
  std::string name, token;  // name: in the abstract namespace, without its leading NUL
  int fd = -1;
};
Server server;

std::string randomToken() {
  unsigned char bytes[24];
  if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return {};
  std::string hex;
  for (unsigned char b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

bool sameText(const std::string& a, const std::string& b) {  // in time independent of where they differ
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string answer(const std::string& request) {
  if (request.size() < 1 + sizeof(uint64_t)) return "0";
  uint64_t page = 0;
  std::memcpy(&page, request.data() + 1, sizeof page);
  if (!isOwnPage(page)) return "0";
  const std::vector<std::string> names = functionNames();
  if (request[0] == 'N') {
    std::string list = "1";
    for (const std::string& name : names)
      if (name.find('\n') == std::string::npos) list += name + "\n";
    return list;
  }
  if (request[0] != 'C') return "0";
  size_t nul = request.find('\0', 1 + sizeof page);
  if (nul == std::string::npos) return "0";
  std::string name = request.substr(1 + sizeof page, nul - 1 - sizeof page);
  bool known = false;
  for (const std::string& n : names) known = known || n == name;
  if (!known) return "0";
  logLine("call " + quoted(name.c_str()));
  return "1" + pageCall(name, request.substr(nul + 1));
}

gboolean onRequest(gint fd, GIOCondition, gpointer) {
  std::string request;
  if (!channel::readFrame(fd, request) || !channel::writeFrame(fd, answer(request))) {
    close(fd);
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

gboolean onConnection(gint listener, GIOCondition, gpointer) {
  int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return G_SOURCE_CONTINUE;
  ucred peer{};
  socklen_t size = sizeof peer;
  // A peer that stalls must not hold the window for long: the extension sends its token as
  // soon as it connects, and nothing longer than a token is read before it matches.
  timeval limit{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
    logLine("call channel: a peer of another user was refused");
    close(fd);
    return G_SOURCE_CONTINUE;
  }
  std::string token;
  if (!channel::readFrame(fd, token, uint32_t(server.token.size())) || !sameText(token, server.token)) {
    logLine("call channel: a peer without the token was refused");
    close(fd);
    return G_SOURCE_CONTINUE;
  }
  limit.tv_sec = 10;  // a call's text may be large
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  g_unix_fd_add(fd, G_IO_IN, onRequest, nullptr);
  return G_SOURCE_CONTINUE;
}

// The extension lives in a folder of its own beside this library: WebKit loads every library
// in the folder it is given.
std::string extensionFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&extensionFolder), &info) || !info.dli_fname) return {};
  g_autofree char* folder = g_path_get_dirname(info.dli_fname);
  return std::string(folder) + "/page-extension";
}

// The socket lives in the abstract namespace, so nothing is left behind however the program
// ends; the peer's user and the token are what keep others out.
bool listen() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  server.name = "vantrell-call-" + randomToken().substr(0, 16);
  std::memcpy(address.sun_path + 1, server.name.data(), server.name.size());
  socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + server.name.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  server.fd = fd;
  g_unix_fd_add(fd, G_IO_IN, onConnection, nullptr);
  logLine("call channel: listening on @" + server.name);
  return true;
}

}  // namespace

bool startCallChannel(WebKitWebContext* context) {
  std::string folder = extensionFolder();
  server.token = randomToken();
  if (folder.empty() || !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR) || server.token.empty() || !listen()) {
    logLine("call channel: not available, the page calls through the scheme");
    return false;
  }
  webkit_web_context_set_web_extensions_directory(context, folder.c_str());
  webkit_web_context_set_web_extensions_initialization_user_data(
      context, g_variant_new("(ss)", server.name.c_str(), server.token.c_str()));
  return true;
}

}  // namespace wk
