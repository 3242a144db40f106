#!/usr/bin/env python3
# Loopback HTTP server for the HTTP tests, on the standard library's http.server.
#
# It records every request exactly as the bytes arrived (request line, header lines, body)
# and hands the records out through GET /_log, which returns the requests received since the
# previous /_log (each one followed by a line "=====") and is not recorded itself. The other
# paths answer fixed responses the tests need: texts, cookies, redirects, a body that never
# ends. A second listener accepts connections and never answers (a stalled server).
#
# Usage: server.py PORTFILE [--tls CERT KEY]. It writes "HTTP_PORT STALL_PORT" to PORTFILE
# once both listen on 127.0.0.1, and runs until it is killed.
import http.server
import socket
import ssl
import sys
import threading
import time

records = []
records_lock = threading.Lock()


class Recorder:
    """Wraps the request's input stream and keeps every byte read from it."""

    def __init__(self, raw):
        self.raw = raw
        self.seen = bytearray()

    def readline(self, *args):
        line = self.raw.readline(*args)
        self.seen += line
        return line

    def read(self, *args):
        data = self.raw.read(*args)
        self.seen += data
        return data

    def __getattr__(self, name):
        return getattr(self.raw, name)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Small answers go out at once, not after the client's delayed acknowledgement.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def handle_one_request(self):
        self.rfile = self.rfile if isinstance(self.rfile, Recorder) else Recorder(self.rfile)
        self.rfile.seen = bytearray()
        super().handle_one_request()

    def __getattr__(self, name):
        # Every verb goes to one dispatcher.
        if name.startswith("do_"):
            return self.answer
        raise AttributeError(name)

    def body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n else b""

    def send(self, status, payload, headers=()):
        self.send_response_only(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        # Header block and body in one write.
        self._headers_buffer.append(b"\r\n")
        if self.command != "HEAD":
            self._headers_buffer.append(payload)
        self.flush_headers()

    def answer(self):
        self.body()
        path = self.path
        if path == "/_log":
            with records_lock:
                out = b"".join(r + b"\r\n=====\r\n" for r in records)
                records.clear()
            return self.send(200, out, [("Content-Type", "application/octet-stream")])
        with records_lock:
            records.append(bytes(self.rfile.seen))
        route = path.split("?")[0]
        if route == "/cookies/set":
            return self.send(200, b"set", [("set-cookie", "sid=7; Path=/"), ("Set-Cookie", "lang=cn")])
        if route == "/cookies/keep":
            # One cookie that outlives the program, one that ends with it; both stay under
            # /cookies so that other requests go out without them.
            return self.send(200, b"kept", [("Set-Cookie", "keep=" + path.split("=")[-1] + "; Path=/cookies; Max-Age=3600"),
                                            ("Set-Cookie", "session=1; Path=/cookies")])
        if route == "/cookies/show":
            return self.send(200, (self.headers.get("Cookie") or "").encode())
        if route == "/redirect":
            return self.send(302, b"moved", [("Location", "/target")])
        if route == "/target":
            return self.send(200, b"target")
        if route == "/utf8":
            return self.send(200, "中文ok".encode("utf-8"), [("Content-Type", "text/plain; charset=utf-8")])
        if route == "/badutf8":
            return self.send(200, b"a\xff\xfeb")
        if route == "/zero":
            return self.send(200, b"ab\x00cd")
        if route == "/json":
            return self.send(200, b'{"a":1}', [("Content-Type", "application/json")])
        if route == "/kb":
            return self.send(200, b"x" * 1024)
        if route == "/status404":
            return self.send(404, b"not here")
        if route == "/endless":
            return self.endless()
        if route == "/echo":
            return self.send(200, bytes(self.rfile.seen))
        return self.send(200, b"ok")

    def endless(self):
        self.send_response_only(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"z" * 65536
        try:
            while True:
                self.wfile.write(chunk)
        except OSError:
            pass
        self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def stall(listener):
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)  # kept open, never answered


def main():
    portfile = sys.argv[1]
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    threading.Thread(target=stall, args=(listener,), daemon=True).start()
    with open(portfile + ".tmp", "w") as f:
        f.write("%d %d\n" % (server.server_address[1], listener.getsockname()[1]))
    import os
    os.replace(portfile + ".tmp", portfile)
    server.serve_forever()


if __name__ == "__main__":
    main()
