#!/usr/bin/env python3
"""Serves a folder (the web build's site/) on localhost with a plain static server and prints its address.

Usage: scripts/web-serve.py [--port N] [--dir DIR]; port 0 picks a free one (printed).
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile .wasm while it downloads only when it is served as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def end_headers(self):
        # A rebuilt game must never be mixed with a cached older part of it.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("ZORVALE_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web", "site"))
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web-serve: {folder} holds no index.html; build it with ./run --web", file=sys.stderr)
        return 1
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), functools.partial(Handler, directory=folder))
    print(f"Zorvale is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
