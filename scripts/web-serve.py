#!/usr/bin/env python3
"""Serves a folder (the web build's site/) with its precompressed files and prints its address.

Usage: scripts/web-serve.py [--port N] [--host ADDRESS] [--dir DIR]; port 0 picks a free one (printed).
The host is 127.0.0.1 unless given: 0.0.0.0 (or this machine's address on the network) lets a phone on the
same network play it.
"""
import argparse
import functools
import http.server
import os
import re
import socket
import sys

# Hashed names (NAME.0123456789ab.EXT) never change content: a browser may keep them for good.
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one; '*' allows the rest)."""
    allowed, refused, star = set(), set(), False
    for part in (header or "").split(","):
        token, _, params = part.strip().partition(";")
        token = token.strip().lower()
        q = 1.0
        m = re.search(r"q\s*=\s*([0-9.]+)", params)
        if m:
            try:
                q = float(m.group(1))
            except ValueError:
                q = 0.0
        if not token:
            continue
        if token == "*":
            star = q > 0
        elif q > 0:
            allowed.add(token)
        else:
            refused.add(token)
    if star:
        allowed |= {name for name, _ in ENCODINGS} - refused
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile .wasm while it downloads only when it is served as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def send_head(self):
        """The file as asked, or its .br or .gz twin with Content-Encoding when the request accepts it."""
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            return super().send_head()
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(path + suffix):
                try:
                    f = open(path + suffix, "rb")
                except OSError:
                    break
                size = os.fstat(f.fileno()).st_size
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", coding)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        # Every file may come in another coding: caches between must keep them apart.
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(self.path.split("?")[0]):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            # The page and the worker name the build: they are checked on every visit.
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("ZORVALE_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, handler):
        if ":" in address[0]:
            self.address_family = socket.AF_INET6
        super().__init__(address, handler)


def serve(folder, host="127.0.0.1", port=0):
    return Server((host, port), functools.partial(Handler, directory=folder))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (0.0.0.0: every network)")
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web", "site"))
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web-serve: {folder} holds no index.html; build it with ./run --web", file=sys.stderr)
        return 1
    try:
        server = serve(folder, args.host, args.port)
    except OSError as e:
        print(f"web-serve: cannot listen on {args.host}:{args.port}: {e.strerror or e}", file=sys.stderr)
        return 1
    host = args.host if ":" not in args.host else f"[{args.host}]"
    print(f"Zorvale is served at http://{host}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    if args.host not in ("127.0.0.1", "localhost", "::1"):
        print("web-serve: anyone who can reach this address can load the site's files (only this folder is served); "
              "over plain http:// from another address, browsers play and keep saves but give no offline play", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
