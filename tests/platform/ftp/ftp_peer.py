"""A loopback FTP server for the tests of the FTP upload.

Usage: ftp_peer.py ROOT USER PASSWORD [--truncate] [--active-only]
Serves ROOT on 127.0.0.1 at a free port, prints the port on the first line
of its output and runs until it is killed. ROOT is the folder the login
starts in. With --truncate every stored file is cut to half its size once
received, as a broken transfer would leave it. With --active-only the
passive-mode commands are refused, so only a client in active mode can
transfer.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    root, user, password = sys.argv[1:4]
    truncate = "--truncate" in sys.argv[4:]
    active_only = "--active-only" in sys.argv[4:]

    class Handler(FTPHandler):
        def on_file_received(self, file):
            if truncate:
                os.truncate(file, os.path.getsize(file) // 2)

        def ftp_PASV(self, line):
            if active_only:
                self.respond("502 Passive mode is not served here.")
            else:
                FTPHandler.ftp_PASV(self, line)

        def ftp_EPSV(self, line):
            if active_only:
                self.respond("502 Passive mode is not served here.")
            else:
                FTPHandler.ftp_EPSV(self, line)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
