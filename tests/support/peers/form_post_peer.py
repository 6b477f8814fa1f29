"""A loopback web host taking form posts, for the tests: an SMS provider's
host, or the maker's report pages.

Usage: form_post_peer.py LOG SCRIPT [--tls FOLDER]
Listens on 127.0.0.1 at a free port and prints the port on the first line
of its output. Each POST is appended to LOG as one JSON line: the path, the
headers, and the body as latin-1 text (so every byte is kept). It is
answered from SCRIPT, a JSON object read anew for every request that maps a
path to its reply, or to a list of replies given to the path's requests in
turn (the last one repeats; a new script starts the turns again); replies
are sent as CP949. A reply {"delay": SECONDS, "reply": TEXT} is TEXT
sent after SECONDS (the request is logged at once). A path the script
does not name is answered 404. Runs until it is killed. With --tls it
speaks HTTPS under a certificate of an authority of its own, which it
writes to FOLDER/ca.pem (test_certificates.py).
"""
import json
import os
import ssl
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    log, script = sys.argv[1], sys.argv[2]
    asked = {}
    last_script = [None]

    class Handler(BaseHTTPRequestHandler):
        def do_POST(self):
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            with open(log, "a", encoding="utf-8") as out:
                out.write(json.dumps({
                    "path": self.path,
                    "headers": {name.lower(): value for name, value in self.headers.items()},
                    "body": body.decode("latin-1"),
                }) + "\n")
            with open(script, encoding="utf-8") as source:
                text = source.read()
            if text != last_script[0]:
                last_script[0] = text
                asked.clear()
            replies = json.loads(text).get(self.path)
            if replies is None:
                self.send_error(404)
                return
            if isinstance(replies, list):
                turn = asked.get(self.path, 0)
                asked[self.path] = turn + 1
                replies = replies[min(turn, len(replies) - 1)]
            if isinstance(replies, dict):
                time.sleep(replies["delay"])
                replies = replies["reply"]
            reply = replies.encode("cp949")
            self.send_response(200)
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    # Threads: a delayed reply does not hold the requests behind it.
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if len(sys.argv) > 4 and sys.argv[3] == "--tls":
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from test_certificates import make_server_certificate
        certfile, keyfile = make_server_certificate(sys.argv[4], ["127.0.0.1", "localhost"])
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certfile, keyfile)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
