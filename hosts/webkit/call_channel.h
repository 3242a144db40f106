// The direct channel between the page's bound functions and the program: a Unix stream socket
// with a random name in the abstract namespace, served by the host library (the server, on the GTK main thread) and
// connected to by the web process extension (page_extension.cpp). It replaces the synchronous
// XHR through the custom scheme, which crosses two processes' IPC and WebKit's loader for every
// call; the scheme stays as the fallback where the extension cannot connect.
//
// Every message is a frame: a 32-bit length in host byte order, then that many bytes. Both
// sides are on the same machine, so byte order needs no agreement.
//   client -> server, once: the token the server handed over in the extension's start data.
//   client -> server: kind (1 byte), page id (8 bytes), then for a call: name, NUL, argument.
//     kind 'N': which functions to bind in this page. Reply: '1' and the names, '\n'-separated.
//     kind 'C': run the function. Reply: '1' and the result text.
//   A reply of '0' alone: refused (not one of the program's views, or no such function).
// Blocking I/O on both sides: the page waits for the result as the function's return value.
#pragma once
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <unistd.h>

namespace channel {

// Larger requests are refused: the biggest the page sends is a few kilobytes, and a frame
// length read from a broken peer must not make us allocate gigabytes.
constexpr uint32_t maxFrame = 64u << 20;

inline bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL);  // a peer gone is an error, not SIGPIPE
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

inline bool readAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

inline bool writeFrame(int fd, const std::string& payload) {
  if (payload.size() > maxFrame) return false;
  uint32_t size = uint32_t(payload.size());
  return writeAll(fd, &size, sizeof size) && writeAll(fd, payload.data(), payload.size());
}

inline bool readFrame(int fd, std::string& payload, uint32_t limit = maxFrame) {
  uint32_t size = 0;
  if (!readAll(fd, &size, sizeof size) || size > limit) return false;
  payload.resize(size);
  return readAll(fd, &payload[0], size);
}

inline std::string request(char kind, uint64_t page, const std::string& rest = {}) {
  std::string out(1, kind);
  out.append(reinterpret_cast<const char*>(&page), sizeof page);
  return out + rest;
}

}  // namespace channel
