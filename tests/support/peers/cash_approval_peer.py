"""A loopback stand-in for the cash-receipt approval server.

Usage: cash_approval_peer.py FOLDER [--certificate KIND] [--ledger] [--journal DATA-FOLDER]

Makes a certificate authority of its own and a server certificate for
127.0.0.1 and localhost signed by it (test_certificates.py: KIND "good",
"expired" or "wrong-host"), writes the authority to FOLDER/ca.pem,
listens with TLS on 127.0.0.1 at a free port, prints the port on the first
line of its output and runs until it is killed.

Each connection carries one request: one CP949 line, fields separated by
TAB, ended by CR LF. The line is appended, decoded, to FOLDER/requests.txt
(one line each, fields joined by "|"), and answered with the return code, a
TAB and the reply of the function's size:
- CaAuthOpenRequestA: business code 1234567891 is "테스트상사" with "0000"
  and "정상"; any other "9999" with "미등록 가맹점".
- CaUserRequest, issue: identification number 9999 is refused ("8001",
  "승인거절"); 01055556666 answers -5 the first time and is accepted after
  that; any other is accepted ("0000", "정상승인") with the approval number
  "A" and eight digits counting the accepted issues.
- CaUserRequest, cancellation: accepted, "C00000001" and "취소승인".
- CaUserCancelRequest: accepted, "N00000001" and "망취소승인".

With --ledger the server keeps its approvals as a service does, and a
ledger of what it did in FOLDER/ledger.jsonl (one JSON line per request:
"fn" issue, cancel or net, "stamp", "id", "amount" supply plus VAT,
"approval", "of" the approval a cancel withdrew, "result" the result
code):
- an issue of supply plus VAT 0 or less is refused "8002"; any other is
  approved under "A" and eight digits;
- a cancellation withdraws the approval it quotes ("0000", "C" and eight
  digits), or answers "8003" "기취소거래" when it was withdrawn
  already, "8004" when there is no such approval;
- a network cancel undoes the request of its stamp, cancel flag,
  identification number and amounts (an approval made void, a withdrawal
  put back) and answers "0000"; one with no such request answers "8004"
  "승인내역없음" and undoes nothing.
The service keeps each merchant's requests apart: a cancellation or a
network cancel under another business code than the request's finds
nothing ("8004").
With --journal, a request is refused "8998" unless the data folder's
request journal holds its row (its stamp), Sending, when it arrives; the
ledger line then says "unjournaled": true.
Each connection first takes the first entry off the JSON list in
FOLDER/faults.json (when there): "drop" acts and closes without a reply,
"lose" closes without a reply, acting on nothing,
"late" acts and replies after 12 s (past the client's wait), "refuse" acts
on nothing and answers "8999", a code the client's table does not name,
"ok" serves.
"""
import json
import journal_rows
import os
import socket
import ssl
import sys
import time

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
            if fields[2] == "1234567891":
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


class LedgerServer:
    """A service that keeps its approvals (see --ledger above)."""

    def __init__(self, folder, journal=None):
        self.folder = folder
        self.journal = journal
        self.approvals = {}  # (merchant, number) -> {"live": bool}
        self.requests = {}   # (merchant, stamp, cancel, id, supply, vat) -> ("issue", number) or ("cancel", number)
        self.count = 0

    def record(self, line):
        with open(os.path.join(self.folder, "ledger.jsonl"), "a", encoding="utf-8") as out:
            out.write(json.dumps(line, ensure_ascii=False) + "\n")

    def answer(self, fields):
        function = fields[0]
        if function == "CaAuthOpenRequestA":
            return 0, field("테스트상사", 20) + field("0000", 4) + field("정상", 20)
        args = fields[5:]
        supply, vat, id_no, stamp = int(args[1]), int(args[2]), args[6], args[8]
        merchant = fields[2]
        key = (merchant, stamp, args[5], id_no, supply, vat)
        line = {"stamp": stamp, "id": id_no, "amount": supply + vat}
        if self.journal and stamp not in [row_key.split('|')[0] for _, _, row_key
                                          in journal_rows.sending_rows(self.journal, 'CASH')]:
            line.update(fn="net" if function == "CaUserCancelRequest" else ("cancel" if args[5] == "1" else "issue"),
                        result="8998", unjournaled=True)
            self.record(line)
            return 0, request_reply("", "8998", "장부없음")
        if function == "CaUserCancelRequest":
            done = self.requests.pop(key, None)
            if done is None:
                line.update(fn="net", result="8004")
                self.record(line)
                return 0, request_reply("", "8004", "승인내역없음")
            kind, number = done
            self.approvals[(merchant, number)]["live"] = kind != "issue"
            line.update(fn="net", result="0000", of=number)
            self.record(line)
            return 0, request_reply("N%08d" % (self.count + 1), "0000", "망취소승인")
        if args[5] == "1":
            line.update(fn="cancel", of=args[9])
            held = self.approvals.get((merchant, args[9]))
            if held is None:
                line["result"] = "8004"
                reply = request_reply("", "8004", "승인내역없음")
            elif not held["live"]:
                line["result"] = "8003"
                reply = request_reply("", "8003", "기취소거래")
            else:
                held["live"] = False
                self.count += 1
                number = "C%08d" % self.count
                self.requests[key] = ("cancel", args[9])
                line.update(result="0000", approval=number)
                reply = request_reply(number, "0000", "취소승인")
            self.record(line)
            return 0, reply
        line["fn"] = "issue"
        if supply + vat <= 0:
            line["result"] = "8002"
            self.record(line)
            return 0, request_reply("", "8002", "금액오류")
        self.count += 1
        number = "A%08d" % self.count
        self.approvals[(merchant, number)] = {"live": True}
        self.requests[key] = ("issue", number)
        line.update(result="0000", approval=number)
        self.record(line)
        return 0, request_reply(number, "0000", "정상승인")


def next_fault(folder):
    path = os.path.join(folder, "faults.json")
    try:
        with open(path, encoding="utf-8") as f:
            faults = json.load(f)
    except (OSError, ValueError):
        return "ok"
    if not faults:
        return "ok"
    with open(path, "w", encoding="utf-8") as f:
        json.dump(faults[1:], f)
    return faults[0]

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
    options = sys.argv[2:]
    kind = options[options.index("--certificate") + 1] if "--certificate" in options else "good"
    context = make_context(folder, kind)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    journal = options[options.index("--journal") + 1] if "--journal" in options else None
    server = LedgerServer(folder, journal) if "--ledger" in options else Server()
    while True:
        raw, _ = listener.accept()
        try:
            with context.wrap_socket(raw, server_side=True) as conn:
                fields = read_line(conn).split("\t")
                with open(os.path.join(folder, "requests.txt"), "a", encoding="utf-8") as log:
                    log.write("|".join(fields) + "\n")
                fault = next_fault(folder)
                if fault == "lose":
                    continue
                if fault == "refuse":
                    conn.sendall(b"0\t" + request_reply("", "8999", "알수없음"))
                    continue
                code, reply = server.answer(fields)
                if fault == "drop":
                    continue
                if fault == "late":
                    time.sleep(12)
                conn.sendall(str(code).encode("ascii") + b"\t" + reply)
        except (ssl.SSLError, OSError):
            raw.close()


if __name__ == "__main__":
    main()
