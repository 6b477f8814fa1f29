#!/usr/bin/python3
"""A stand-in for the CMS account-approval service that keeps a ledger, on
loopback (TLS), for the tests that interrupt, double and put back the bank
sends.

  cms_bank_peer.py CERT KEY LEDGER FAULTS

Frames as bank_link_peer.py: a key exchange (type 3) answered with
"XC-KEY-ACCEPT", then data frames (type 4) of the fixed-width records
(cms_records.h), a start record first: its work code (position 37) and
request date (38-45) say what the connection asks.

  A (send)     reads the H, D and T records; the date's file the service
               holds is replaced by this one (a file without records, the
               cancel's, withdraws them all). A D record under a payer its
               file already carries is refused "E002 중복 납부자"; the rest
               are held. Replies H "Y", a D line ("N", code, text) per
               refusal, T "Y", then one last frame.
  S (check)    replies H "Y", a D line per record of the date's file held
               (kind, payer, "Y"), T "Y", one last frame.
  R (results)  applies the date's file to the registrations once: a new
               registration ("N") of a payer registered already, a change
               ("U") or termination ("D") of one that is not, is refused
               "E003"; the rest register, change or end the payer's account.
               Replies H "Y", the refusals as D lines ("N"), T "Y", one
               last frame; asked again, the same refusals.
Every act is one JSON line in LEDGER: {"op": "file", "date", "payers"} for a
file taken, {"op": "register" | "change" | "terminate" | "refuse", "date",
"payer", "account", "holder"} for each record the results applied.

FAULTS is a JSON file holding a list; each connection takes the first entry
off it (fault_queue.py): "ok", "down" (closed before the key exchange),
"hangup" (a send read whole and taken, then closed without a reply),
"unready" (results asked: the start refused "결과 미처리"). An empty list
means "ok". Prints its port, then serves until killed.
"""
import json
import ssl
import sys
import threading

import fault_queue
from length_frames import frame, read_frame
from loopback_listener import serve_forever

cert, key, ledger_path, faults_path = sys.argv[1:5]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
lock = threading.Lock()
files = {}          # date -> {payer: record} the service holds
results = {}        # date -> the refusals its results gave (applied once)
registrations = {}  # payer -> its account (live)


def text(data):
    return data.decode('cp949', errors='replace').strip()


def record_of(data):
    return {'kind': text(data[9:10]), 'payer': text(data[10:30]), 'bank': text(data[70:72]),
            'account': text(data[72:87]), 'holder': text(data[87:107]), 'birth': text(data[107:120])}


def line(kind, flag=b' ', body=b''):
    return kind.ljust(128, b' ') + flag + body


def d_line(record, flag, code=b'', message=''):
    head = b'D' + b'OFFICE7'.ljust(8) + record['kind'].encode() + record['payer'].encode()
    return line(head, flag, code.ljust(4) + message.encode('cp949').ljust(50))


def note(entry):
    with open(ledger_path, 'a', encoding='utf-8') as out:
        out.write(json.dumps(entry, ensure_ascii=False) + '\n')


def take_file(date, records):
    taken, refused = {}, []
    for record in records:
        if record['payer'] in taken:
            refused.append(d_line(record, b'N', b'E002', '중복 납부자'))
        else:
            taken[record['payer']] = record
    files[date] = taken
    results.pop(date, None)
    note({'op': 'file', 'date': date, 'payers': sorted(taken)})
    return refused


def apply_results(date):
    if date in results:
        return results[date]
    refused = []
    for payer, record in sorted(files.get(date, {}).items()):
        live = payer in registrations
        entry = {'date': date, 'payer': payer, 'account': record['account'], 'holder': record['holder']}
        if (record['kind'] == 'N') == live:
            refused.append(d_line(record, b'N', b'E003', '등록상태오류'))
            note(dict(entry, op='refuse'))
        elif record['kind'] == 'D':
            del registrations[payer]
            note(dict(entry, op='terminate'))
        else:
            registrations[payer] = record
            note(dict(entry, op='register' if record['kind'] == 'N' else 'change'))
    results[date] = refused
    return refused


def exchange(conn, fault):
    read_frame(conn)
    conn.sendall(frame(3, b'XC-KEY-ACCEPT'))
    start = read_frame(conn)
    work, date = start[36:37], text(start[37:45])
    if work == b'R' and fault == 'unready':
        conn.sendall(frame(4, line(b'S', b'N', '결과 미처리'.encode('cp949'))))
        return []
    conn.sendall(frame(4, line(b'S', b'Y')))
    replies = []
    with lock:
        if work == b'A':
            records = []
            while True:
                data = read_frame(conn)
                if data.startswith(b'D'):
                    records.append(record_of(data))
                if data.startswith(b'T'):
                    break
            replies = take_file(date, records)
            if fault == 'hangup':
                return None
        elif work == b'S':
            replies = [d_line(record, b'Y') for _, record in sorted(files.get(date, {}).items())]
        else:
            replies = apply_results(date)
    return [frame(4, data) for data in [line(b'H', b'Y')] + replies + [line(b'T', b'Y'), line(b'E')]]


def serve(plain):
    fault = fault_queue.next_fault(faults_path, lock)
    fault_queue.serve_under_fault(plain, context, fault, lambda conn: exchange(conn, fault), 0)


serve_forever(serve)
