"""A loopback stand-in for the cash-receipt approval server.

Usage: cash_approval_peer.py FOLDER [--certificate KIND]

Makes a certificate authority of its own and a server certificate for
127.0.0.1 and localhost signed by it (test_certificates.py: KIND "good",
"expired" or "wrong-host"), writes the authority to FOLDER/ca.pem,
listens with TLS on 127.0.0.1 at a free port, prints the port on the first
line of its output and runs until it is killed.

Each connection carries one request: one CP949 line, fields separated by
TAB, ended by CR LF. The line is appended, decoded, to FOLDER/requests.txt
(one line each, fields joined by "|"), and answered with the return code, a
TAB and the reply of the function's size:
- CaAuthOpenRequestA: business code 1234567890 is "테스트상사" with "0000"
  and "정상"; any other "9999" with "미등록 가맹점".
- CaUserRequest, issue: identification number 9999 is refused ("8001",
  "승인거절"); 01055556666 answers -5 the first time and is accepted after
  that; any other is accepted ("0000", "정상승인") with the approval number
  "A" and eight digits counting the accepted issues.
- CaUserRequest, cancellation: accepted, "C00000001" and "취소승인".
- CaUserCancelRequest: accepted, "N00000001" and "망취소승인".
"""
import os
import socket
import ssl
import sys

from test_certificates import make_server_certificate


def make_context(folder, kind):
    certfile, keyfile = make_server_certificate(folder, ["127.0.0.1", "localhost"], kind)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certfile, keyfile)
    return context


def field(text, width):
    data = text.encode("cp949")
    return data + b" " * (width - len(data))


def request_reply(approval, code, message):
    return field(approval, 9) + field("", 20) + field(code, 4) + field(message, 20)


class Server:
    def __init__(self):
        self.issued = 0
        self.seen = {}

    def answer(self, fields):
        function = fields[0]
        if function == "CaAuthOpenRequestA":
            if fields[2] == "1234567890":
                return 0, field("테스트상사", 20) + field("0000", 4) + field("정상", 20)
            return 0, field("", 20) + field("9999", 4) + field("미등록 가맹점", 20)
        args = fields[5:]
        id_no = args[6]
        if function == "CaUserCancelRequest":
            return 0, request_reply("N00000001", "0000", "망취소승인")
        if args[5] == "1":
            return 0, request_reply("C00000001", "0000", "취소승인")
        if id_no == "9999":
            return 0, request_reply("", "8001", "승인거절")
        self.seen[id_no] = self.seen.get(id_no, 0) + 1
        if id_no == "01055556666" and self.seen[id_no] == 1:
            return -5, b" " * 53
        self.issued += 1
        return 0, request_reply("A%08d" % self.issued, "0000", "정상승인")


def read_line(conn):
    data = b""
    while not data.endswith(b"\r\n") and len(data) < 4096:
        chunk = conn.recv(4096)
        if not chunk:
            break
        data += chunk
    return data[:-2].decode("cp949")


def main():
    folder = sys.argv[1]
    kind = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--certificate" else "good"
    context = make_context(folder, kind)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    server = Server()
    while True:
        raw, _ = listener.accept()
        try:
            with context.wrap_socket(raw, server_side=True) as conn:
                fields = read_line(conn).split("\t")
                with open(os.path.join(folder, "requests.txt"), "a", encoding="utf-8") as log:
                    log.write("|".join(fields) + "\n")
                code, reply = server.answer(fields)
                conn.sendall(str(code).encode("ascii") + b"\t" + reply)
        except (ssl.SSLError, OSError):
            raw.close()


if __name__ == "__main__":
    main()
