#!/usr/bin/env python3
"""A small HTTPS server for the update-check tests, on 127.0.0.1 and a free port.

usage: https_test_server.py ROOT CERT KEY PORTFILE LOGFILE

Serves the files below ROOT for HEAD and GET and logs every request as
"METHOD PATH" to LOGFILE. A file PATH.location answers PATH with a 302 to its text;
while a file PATH.hold exists, a request for PATH waits (two minutes at most).
The chosen port is written to PORTFILE once the server listens.
"""
import http.server
import os
import ssl
import sys
import time

root, cert, key, portfile, logfile = sys.argv[1:6]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def _answer(self, send):
        with open(logfile, "a") as log:
            log.write("%s %s\n" % (self.command, self.path))
        hold = os.path.join(root, self.path.lstrip("/") + ".hold")
        deadline = time.monotonic() + 120
        while os.path.isfile(hold) and time.monotonic() < deadline:
            time.sleep(0.02)
        location = os.path.join(root, self.path.lstrip("/") + ".location")
        if os.path.isfile(location):
            with open(location) as f:
                target = f.read().strip()
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        send()

    def do_HEAD(self):
        self._answer(super().do_HEAD)

    def do_GET(self):
        self._answer(super().do_GET)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
