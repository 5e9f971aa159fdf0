#!/usr/bin/env python3
"""Serves a built web folder: plain HTTP on loopback, or HTTPS to the local network with the
certificate scripts/web/make-cert.sh made. Static files only; nothing is written."""
import argparse
import http.server
import socket
import ssl
import sys
from functools import partial

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".json": "application/json",
    ".webp": "image/webp",
    ".data": "application/octet-stream",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # Every file is revalidated before the HTTP cache may answer with it (Last-Modified,
        # answered 304 when unchanged): a new build is seen on the next visit, and the offline
        # worker copies the files the page just fetched without downloading them again.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


class DualStackServer(http.server.ThreadingHTTPServer):
    """Listens on an IPv6 address; on "::" it takes IPv4 too, so every LAN address answers."""
    address_family = socket.AF_INET6

    def server_bind(self):
        self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("folder")
    p.add_argument("--bind", default="127.0.0.1")
    p.add_argument("--port", type=int, default=8000)
    p.add_argument("--cert", help="server certificate (PEM); with --key serves HTTPS")
    p.add_argument("--key")
    p.add_argument("--quiet", action="store_true")
    a = p.parse_args()
    if bool(a.cert) != bool(a.key):
        sys.exit("serve: --cert and --key go together")
    kind = DualStackServer if ":" in a.bind else http.server.ThreadingHTTPServer
    server = kind((a.bind, a.port), partial(Handler, directory=a.folder))
    server.quiet = a.quiet
    scheme = "http"
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    print(f"serve: {a.folder} on {scheme}://{a.bind}:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
