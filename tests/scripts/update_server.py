#!/usr/bin/env python3
"""A stand-in for the update service on 127.0.0.1, for the update check's tests.

The first path segment chooses the answer (http://127.0.0.1:PORT/<mode>/api/updates/latest?...).
Prints "<port> <refusing port>" on its first line: the second port is bound but never listens,
so connections to it are refused. The test kills it when done; it stops by itself after
--lifetime seconds in any case.
"""
import argparse
import json
import socket
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

SILENT_SECONDS = 90
HUGE_BYTES = 5 * 1024 * 1024


def answer_for(segments, query):
    mode = segments[0]
    if mode == "update":
        return json.dumps({"updateAvailable": True, "latestVersion": "2.4.1"})
    if mode == "no-update":
        return json.dumps({"updateAvailable": False, "latestVersion": "0.1.0"})
    if mode == "empty-version":
        return json.dumps({"updateAvailable": True, "latestVersion": ""})
    if mode == "missing-version":
        return json.dumps({"updateAvailable": True})
    if mode == "array":
        return json.dumps([{"updateAvailable": True, "latestVersion": "9.9.9"}])
    if mode == "not-json":
        return "<html><body>Service unavailable</body></html>"
    if mode == "huge":
        # A valid object, only far too long to be an answer.
        padding = "x" * HUGE_BYTES
        return json.dumps({"updateAvailable": True, "latestVersion": "7.0.0", "padding": padding})
    if mode == "expect-query":
        # An update only when the query string is exactly the one the test expects (the second
        # path segment, percent-encoded), so the test can check the parameters and their order.
        matches = len(segments) > 1 and query == unquote(segments[1])
        return json.dumps({"updateAvailable": matches, "latestVersion": "2.4.1" if matches else "0.0.0-wrong-query"})
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        parts = urlsplit(self.path)
        segments = parts.path.strip("/").split("/")
        if segments[0] == "silent":
            # Accepts the connection and never answers.
            time.sleep(SILENT_SECONDS)
            return
        mode = segments[0]
        if mode == "redirect":
            # Sends the client on to a good answer, which a client following redirects would show.
            self.send_response(302)
            self.send_header("Location", "/update/api/updates/latest?" + parts.query)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        status = 200
        if mode == "error-with-answer":
            # A server error whose body happens to read as a good answer.
            status, segments = 500, ["update"]
        body = answer_for(segments, parts.query)
        if body is None:
            self.send_error(404)
            return
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    refusing = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    refusing.bind(("127.0.0.1", 0))

    print(server.server_address[1], refusing.getsockname()[1], flush=True)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    time.sleep(args.lifetime)
    server.shutdown()


if __name__ == "__main__":
    main()
