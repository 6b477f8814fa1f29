#!/usr/bin/python3
"""A stand-in for the virtual-account service that keeps a ledger, on loopback
(TLS), for the tests that interrupt and double the virtual-account runs.

  virtual_account_peer.py CERT KEY LEDGER FAULTS [DATA-FOLDER]

Frames as bank_link_peer.py: a key exchange (type 3) answered with
"XC-KEY-ACCEPT", then data frames (type 4): the start message S (answered
with 135 bytes, "Y" at 38), the request R (answered with "Y" at 17, or "N",
a 4-character code and a 30-byte text), for an issue or a query one D line
and a T line; the client's acknowledgement and closing message are read and
dropped.

The service holds accounts by unique id (positions 81-100 of R):
  110 (issue)   opens a new account under the id every time it is asked,
                as a service that does not look for an earlier one would;
  410 (query)   answers the id's live account (its last), or "MD04" when it
                holds none;
  200 (cancel)  cancels the id's live account, or answers "MD08" when the
                id's last account was cancelled already, "MD04" when none.
With DATA-FOLDER, an issue or a cancel is refused "MD98" unless the data
folder's request journal holds its row (the member's unique id), Sending,
when it arrives; the ledger line then says "unjournaled": true.
Every request it acted on is one JSON line in LEDGER: {"op": "issue",
"query" or "cancel", "id", "account", "result": "Y" or "N", "code"}.

FAULTS is a JSON file holding a list; each connection takes the first entry
off it (and writes the rest back): "ok", "drop" (act, then close without a
reply), "late" (act, then reply after 6 s, past the client's wait), "down"
(close before the key exchange), "refuse" (act on nothing and refuse with
"MD77", a code the client's answer table does not name). An empty list means "ok".
Prints its port, then serves until killed.
"""
import json
import ssl
import sys
import threading

import fault_queue
import journal_rows
from loopback_listener import serve_forever
import length_frames
from length_frames import read_frame

cert, key, ledger_path, faults_path = sys.argv[1:5]
journal_folder = sys.argv[5] if len(sys.argv) > 5 else None
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
accounts = {}  # id -> list of {"bank", "account", "live"}
issued = [0]
lock = threading.Lock()


def next_fault():
    return fault_queue.next_fault(faults_path, lock)


def frame(payload):
    return length_frames.frame(4, payload)


def accepted():
    return b' ' * 16 + b'Y' + b' ' * 34


def refused(code, text):
    return b' ' * 16 + b'N' + code + text.encode('cp949').ljust(30, b' ')


def account_line(entry):
    return (b'D' + b' ' * 35 + entry['bank'].ljust(2, b' ') + '상호'.encode('cp949').ljust(20, b' ') +
            entry['account'].ljust(15, b' '))


def act(request, fault='ok'):
    """The frames that answer request, and its ledger line."""
    operation = request[13:16]
    uid = request[80:100].strip()
    line = {'id': uid.decode('cp949')}
    with lock:
        held = accounts.setdefault(uid, [])
        live = held[-1] if held and held[-1]['live'] else None
        kind = {b'110': 'issue', b'200': 'cancel'}.get(operation)
        if fault == 'refuse':
            answer = [refused(b'MD77', '알수없음')]
            line.update(op=kind or 'query', result='N', code='MD77')
        elif journal_folder and kind and (uid.decode('cp949'), kind) not in [
                (row_key, row_kind) for _, row_kind, row_key in journal_rows.sending_rows(journal_folder, 'VIRT')]:
            answer = [refused(b'MD98', '장부없음')]
            line.update(op=kind, result='N', code='MD98', unjournaled=True)
        elif operation == b'110':
            issued[0] += 1
            entry = {'bank': request[100:102].strip() or b'11', 'account': b'790%011d' % issued[0], 'live': True}
            held.append(entry)
            answer = [accepted(), account_line(entry), b'T' + b' ' * 50]
            line.update(op='issue', account=entry['account'].decode(), result='Y', code='0000')
        elif operation == b'410':
            if live:
                answer = [accepted(), account_line(live), b'T' + b' ' * 50]
                line.update(op='query', account=live['account'].decode(), result='Y', code='0000')
            else:
                answer = [refused(b'MD04', '계좌없음')]
                line.update(op='query', result='N', code='MD04')
        else:
            if live:
                live['live'] = False
                answer = [accepted()]
                line.update(op='cancel', account=live['account'].decode(), result='Y', code='0000')
            elif held:
                answer = [refused(b'MD08', '이미 해지된 계좌')]
                line.update(op='cancel', result='N', code='MD08')
            else:
                answer = [refused(b'MD04', '계좌없음')]
                line.update(op='cancel', result='N', code='MD04')
        with open(ledger_path, 'a', encoding='utf-8') as out:
            out.write(json.dumps(line, ensure_ascii=False) + '\n')
    return answer


def exchange(conn, fault):
    read_frame(conn)
    conn.sendall(bytes([3, 0, 13]) + b'XC-KEY-ACCEPT')
    read_frame(conn)
    conn.sendall(frame(b' ' * 37 + b'Y' + b' ' * 97))
    return [frame(payload) for payload in act(read_frame(conn), fault)]


def serve(plain):
    fault = next_fault()
    fault_queue.serve_under_fault(plain, context, fault, lambda conn: exchange(conn, fault), late_seconds=6)


serve_forever(serve)
