"""A loopback web server for the tests of the backup report.

Usage: report_peer.py LOG REPLY
Listens on 127.0.0.1 at a free port and prints the port on the first line
of its output. Each POST is appended to LOG as one JSON line (path, content
type, user agent and the body as latin-1 text, so every byte is kept) and
answered with REPLY encoded as CP949. Runs until it is killed.
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer


def main():
    log, reply = sys.argv[1], sys.argv[2].encode("cp949")

    class Handler(BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            with open(log, "a", encoding="utf-8") as out:
                out.write(json.dumps({
                    "path": self.path,
                    "type": self.headers.get("Content-Type"),
                    "agent": self.headers.get("User-Agent"),
                    "body": body.decode("latin-1"),
                }) + "\n")
            self.send_response(200)
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    server = HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
