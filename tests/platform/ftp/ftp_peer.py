"""A loopback FTP server for the tests of the FTP upload.

Usage: ftp_peer.py ROOT USER PASSWORD [--truncate] [--active-only]
                   [--bind ADDRESS] [--tls FOLDER] [--certificate KIND]
                   [--log FILE]
Serves ROOT on 127.0.0.1 (or ADDRESS) at a free port, prints the port on
the first line of its output and runs until it is killed. ROOT is the folder
the login starts in. With --truncate every stored file is cut to half its
size once received, as a broken transfer would leave it. With --active-only
the passive-mode commands are refused, so only a client in active mode can
transfer.

Without --tls the server offers no TLS at all (AUTH is refused). With it,
the server offers explicit TLS ("AUTH TLS", "PROT P") under a certificate of
its own authority, which it writes to FOLDER/ca.pem (test_certificates.py;
KIND "good", "expired" or "wrong-host").

--log appends what the clients did to FILE, one JSON object a line:
  {"event": "connect"} {"event": "user", "secure": bool}
  {"event": "login", "secure": bool}
  {"event": "stored", "name": ..., "secure": bool, "protected": bool}
where secure tells whether the control connection was encrypted by then
and protected whether the data connection was.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support", "peers"))

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--truncate", action="store_true")
    parser.add_argument("--active-only", action="store_true")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--tls")
    parser.add_argument("--certificate", default="good")
    parser.add_argument("--log")
    args = parser.parse_args()

    base = FTPHandler
    if args.tls:
        from test_certificates import make_server_certificate
        hosts = ["127.0.0.1", "localhost"] + ([args.bind] if args.bind != "127.0.0.1" else [])
        certfile, keyfile = make_server_certificate(args.tls, hosts, args.certificate)
        from OpenSSL import SSL
        base = TLS_FTPHandler
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(certfile)
        context.use_privatekey_file(keyfile)
        # Clients resume the control connection's session on the data
        # connections, which OpenSSL refuses without a session context.
        context.set_session_id(b"ftp_peer")
        base.ssl_context = context

        class DataHandler(TLS_DTPHandler):
            # A data connection the client secures before its STOR would
            # otherwise be closed as idle while its handshake waits.
            def readable(self):
                if self._ssl_requested and not self._ssl_established:
                    return True
                return super().readable()

        base.dtp_handler = DataHandler

    def log(event, **fields):
        if args.log:
            with open(args.log, "a", encoding="utf-8") as out:
                out.write(json.dumps({"event": event, **fields}) + "\n")

    class Handler(base):
        def secure(self):
            return bool(getattr(self, "_ssl_established", False))

        def on_connect(self):
            log("connect")

        def ftp_USER(self, line):
            log("user", secure=self.secure())
            base.ftp_USER(self, line)

        def on_login(self, username):
            log("login", secure=self.secure())

        def on_file_received(self, file):
            log("stored", name=os.path.basename(file), secure=self.secure(),
                protected=bool(getattr(self, "_prot", False)))
            if args.truncate:
                os.truncate(file, os.path.getsize(file) // 2)

        def ftp_PASV(self, line):
            if args.active_only:
                self.respond("502 Passive mode is not served here.")
            else:
                base.ftp_PASV(self, line)

        def ftp_EPSV(self, line):
            if args.active_only:
                self.respond("502 Passive mode is not served here.")
            else:
                base.ftp_EPSV(self, line)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer((args.bind, 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
