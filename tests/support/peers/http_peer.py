#!/usr/bin/python3
"""A loopback HTTP server for the tests: GET serves the files of a folder
(404 for others; "/slow" answers only after 5 seconds, "/endless" sends
2 MiB without a length, "/moved/NAME" redirects to "/NAME"), POST answers
with the request's content type, user agent and body, each on a line
("/moved/NAME" answers 307 to "/NAME"; "/slow" takes the whole request,
adds a line to FOLDER/slow.taken, and answers after 5 seconds). Prints its
port, then serves until killed.

  http_peer.py FOLDER [--tls KIND]

With --tls it speaks HTTPS under a certificate of its own authority, which
it writes to FOLDER/ca.pem (test_certificates.py; KIND "good", "expired" or
"wrong-host").
"""
import http.server
import os
import pathlib
import ssl
import sys
import time

root = pathlib.Path(sys.argv[1])
tls_kind = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == '--tls' else None


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, body):
        self.send_response(200)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self):
        self.send_response(307)
        self.send_header('Location', self.path[len('/moved'):])
        self.send_header('Content-Length', '0')
        self.end_headers()

    def do_GET(self):
        if self.path.startswith('/moved/'):
            self.redirect()
            return
        if self.path == '/endless':
            self.send_response(200)
            self.end_headers()
            for _ in range(32):
                self.wfile.write(b'x' * 65536)
            return
        if self.path == '/slow':
            time.sleep(5)
        path = root / self.path.lstrip('/')
        if not path.is_file():
            self.send_error(404)
            return
        self.answer(path.read_bytes())

    def do_POST(self):
        body = self.rfile.read(int(self.headers['Content-Length']))
        if self.path == '/slow':
            with open(root / 'slow.taken', 'a') as taken:
                taken.write('taken\n')
            time.sleep(5)
        if self.path.startswith('/moved/'):
            self.redirect()
            return
        head = '%s\n%s\n' % (self.headers.get('Content-Type', ''), self.headers.get('User-Agent', ''))
        self.answer(head.encode() + body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
if tls_kind:
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from test_certificates import make_server_certificate
    certfile, keyfile = make_server_certificate(str(root), ['127.0.0.1', 'localhost'], tls_kind)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certfile, keyfile)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
