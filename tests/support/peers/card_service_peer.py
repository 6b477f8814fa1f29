#!/usr/bin/python3
"""A stand-in for the card-payment service that keeps a ledger, on loopback
(TLS), for the tests that interrupt and double the card runs.

  card_service_peer.py CERT KEY LEDGER FAULTS [DATA-FOLDER]

Frames as bank_link_peer.py: a key exchange (type 3) answered with
"XC-KEY-ACCEPT", then one 400-byte request (type 4) and one 400-byte reply.

The service holds every charge it took by user ID (the login the message
carries in its first ten bytes), date and sequence, approved or refused: a
user ID finds only its own.
  N (charge)  approves under a date and sequence not used before, refuses
              "E900" a sequence used already (approved or refused) and
              "E301" an amount that is not a whole number above 0, holding
              that refusal under its date and sequence;
  S (query)   answers what it holds under date and sequence: an approval
              ("Y", 승인완료 "Y"), a charge it refused ("Y", 승인완료 "N",
              the refusal's code and message, no approval number), or
              "E404" when it took no charge there or its approval was
              cancelled;
  C (cancel)  cancels the approval, or answers "E406" when it was cancelled
              already, "E404" when there is none (a refused charge has none).
With DATA-FOLDER, a charge or a cancel is refused "E998" unless the data
folder's request journal holds its row, Sending, when it arrives
(journal_rows.py); the ledger line then says "unjournaled": true.
Every request it acted on is one JSON line in LEDGER: {"kind", "date",
"seq", "member", "amount", "approval", "result", "code"}.

FAULTS is a JSON file holding a list; each connection takes the first entry
off it (and writes the rest back): "ok", "drop" (act, then close without a
reply), "lose" (close without a reply, acting on nothing), "late" (act,
then reply after 12 s, past the client's wait),
"down" (close before the key exchange), "refuse" (act on nothing and
refuse with "E777", a code the client's answer table does not name),
"decline" (refuse a charge "E101" as over its card's limit, holding the
refusal under its date and sequence). An empty list means "ok".
Prints its port, then serves until killed.
"""
import json
import ssl
import sys
import threading

import fault_queue
import journal_rows
from loopback_listener import serve_forever
from length_frames import frame, read_frame

cert, key, ledger_path, faults_path = sys.argv[1:5]
journal_folder = sys.argv[5] if len(sys.argv) > 5 else None
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
charges = {}
lock = threading.Lock()


def next_fault():
    return fault_queue.next_fault(faults_path, lock)


def field(data, width):
    return data[:width].ljust(width, b' ')


def reply(date, seq, entry, ok, code, message, completed=b'Y'):
    entry = entry or {}
    body = (b' ' * 45 + field(date, 8) + field(seq, 6) + b'N' + field(entry.get('member', b''), 20) +
            field(entry.get('holder', b''), 20) + field(entry.get('card', b''), 16) + b'202709' +
            b' ' * 13 + b' ' * 35 + field(entry.get('amount', b''), 10) + b' ' * 12 + b' ' * 50 +
            field(completed, 10) + field(b'300', 5) + field(entry.get('approval', b''), 20) + b'202405' +
            b' ' * 52 + b'20240607' + (b'Y' if ok else b'N') + field(code, 4) +
            field(message.encode('cp949'), 30) + b' ' * 20)
    return body + b'\r\n'


def journaled(date, seq):
    """Whether the journal holds the charge's (or its cancel's) row, Sending."""
    key = '%s.%s.%s %s' % (date[:4], date[4:6], date[6:8], seq)
    return any(row_key == key or row_key.startswith(key + ' ')
               for _, _, row_key in journal_rows.sending_rows(journal_folder, 'CARD'))


def act(request, fault='ok'):
    kind = request[44:45]
    date, seq = request[45:53], request[53:59]
    slot = (request[0:10].strip(), date, seq)
    line = {'kind': kind.decode(), 'date': date.decode(), 'seq': seq.decode()}
    with lock:
        held = charges.get(slot)
        if fault == 'refuse':
            answer = reply(date, seq, None, False, b'E777', '알수없음')
            line.update(result='N', code='E777')
            if kind == b'N':
                line.update(member=request[60:80].strip().decode('cp949'), amount=request[170:180].strip().decode())
        elif journal_folder and kind in (b'N', b'C') and not journaled(date.decode(), seq.decode()):
            answer = reply(date, seq, None, False, b'E998', '장부없음')
            line.update(result='N', code='E998', unjournaled=True)
        elif kind == b'N':
            amount = request[170:180].strip()
            line.update(member=request[60:80].strip().decode('cp949'), amount=amount.decode())
            taken = {'member': request[60:80].strip(), 'holder': request[80:100].strip(),
                     'card': request[100:116].strip(), 'amount': amount, 'approval': b'',
                     'cancelled': False, 'refused': None}
            if held is not None:
                answer = reply(date, seq, held, False, b'E900', '중복거래')
                line.update(result='N', code='E900')
            elif fault == 'decline' or not amount.isdigit() or int(amount) <= 0:
                taken['refused'] = (b'E101', '한도초과') if fault == 'decline' else (b'E301', '금액오류')
                charges[slot] = taken
                answer = reply(date, seq, None, False, *taken['refused'])
                line.update(result='N', code=taken['refused'][0].decode())
            else:
                taken['approval'] = b'AP%08d' % (sum(1 for c in charges.values() if not c['refused']) + 1)
                charges[slot] = taken
                answer = reply(date, seq, taken, True, b'0000', '정상승인')
                line.update(result='Y', code='0000', approval=taken['approval'].decode())
        elif kind == b'S':
            if held is not None and held['refused']:
                answer = reply(date, seq, held, True, *held['refused'], completed=b'N')
                line.update(result='Y', code=held['refused'][0].decode(), refused=True)
            elif held is not None and not held['cancelled']:
                answer = reply(date, seq, held, True, b'0000', '정상승인')
                line.update(result='Y', code='0000')
            else:
                answer = reply(date, seq, None, False, b'E404', '승인내역없음')
                line.update(result='N', code='E404')
        else:
            if held is None or held['refused']:
                answer = reply(date, seq, None, False, b'E404', '승인내역없음')
                line.update(result='N', code='E404')
            elif held['cancelled']:
                answer = reply(date, seq, held, False, b'E406', '이미취소된거래')
                line.update(result='N', code='E406')
            else:
                held['cancelled'] = True
                answer = reply(date, seq, held, True, b'0000', '정상취소')
                line.update(result='Y', code='0000')
        with open(ledger_path, 'a', encoding='utf-8') as out:
            out.write(json.dumps(line, ensure_ascii=False) + '\n')
    return answer


def exchange(conn, fault):
    read_frame(conn)
    conn.sendall(frame(3, b'XC-KEY-ACCEPT'))
    request = read_frame(conn)
    if fault == 'lose':
        return []
    return [frame(4, act(request, fault))]


def serve(plain):
    fault = next_fault()
    fault_queue.serve_under_fault(plain, context, fault, lambda conn: exchange(conn, fault), late_seconds=12)


serve_forever(serve)
