#!/usr/bin/python3
"""A stand-in for a service of the bank-transfer network on loopback (TLS),
for the tests of the bank-link channel and of its users.

  bank_link_peer.py CERT KEY RECORD_FILE SCRIPT_JSON

Frames go both ways as the channel writes them: a type byte (3 key
exchange, 4 data), the payload length in two bytes (high byte first), then
the payload; inside TLS the payloads are plain.

SCRIPT_JSON is a list of dialogues, one per connection in the order the
connections come; a connection beyond the list is closed at once. A
dialogue is {"key": "accept" | "refuse" | "empty", "steps": [...]}. The key
request (a type-3 frame) is answered first: "accept" (the default) with a
type-3 frame "XC-KEY-ACCEPT", "refuse" with "XC-KEY-REFUSED", "empty" with
a frame of length 0. Then the steps, in order:
  {"recv": n}                 reads n frames
  {"send": text}              one data frame of text (CP949); with
                              "count": n it is sent n times, "{n}" in text
                              becoming the running number (from 1) in ten
                              digits; with "split": k, written in pieces of
                              k bytes, header included, with a pause
                              between pieces ("every": seconds, default
                              0.02; without "split", between the frames)
  {"empty": n}                n frames of length 0
  {"raw": hex}                bytes as they are (a broken frame)
  {"echo": true}              reads one frame and sends its payload back
  {"pause": seconds}
  {"close": true}             closes the connection at once
After the steps the peer reads frames until the client closes.

Every frame received is recorded as one JSON line in RECORD_FILE:
{"conn": connection number from 1, "header": hex of the three header
bytes, "payload": hex}. A connection whose TLS handshake fails is recorded
as {"conn": n, "handshake": "failed"}.
Prints its port, then serves until killed.
"""
import json
import socket
import ssl
import sys
import time

from length_frames import frame, read_frame_with_header

cert, key, record_path, script_path = sys.argv[1:5]
with open(script_path, encoding='utf-8') as f:
    script = json.load(f)

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)


def record(entry):
    with open(record_path, 'a', encoding='utf-8') as out:
        out.write(json.dumps(entry) + '\n')


def read_frame(conn, number):
    header, payload = read_frame_with_header(conn)
    record({'conn': number, 'header': header.hex(), 'payload': payload.hex()})
    return payload


class Closed(Exception):
    """The script closed the connection."""


def write(conn, data, split=0, every=0.02):
    if not split:
        conn.sendall(data)
        return
    for start in range(0, len(data), split):
        conn.sendall(data[start:start + split])
        time.sleep(every)


def run_step(conn, number, step):
    if 'recv' in step:
        for _ in range(step['recv']):
            read_frame(conn, number)
    elif 'send' in step:
        split = step.get('split', 0)
        for n in range(1, step.get('count', 1) + 1):
            text = step['send'].replace('{n}', '%010d' % n)
            write(conn, frame(4, text.encode('cp949')), split, step.get('every', 0.02))
            if not split and 'every' in step:
                time.sleep(step['every'])
    elif 'empty' in step:
        for _ in range(step['empty']):
            conn.sendall(frame(4, b''))
    elif 'raw' in step:
        conn.sendall(bytes.fromhex(step['raw']))
    elif 'echo' in step:
        conn.sendall(frame(4, read_frame(conn, number)))
    elif 'pause' in step:
        time.sleep(step['pause'])
    elif 'close' in step:
        raise Closed


def serve(conn, number, dialogue):
    read_frame(conn, number)
    answer = dialogue.get('key', 'accept')
    conn.sendall(frame(3, {'accept': b'XC-KEY-ACCEPT', 'refuse': b'XC-KEY-REFUSED', 'empty': b''}[answer]))
    for step in dialogue.get('steps', []):
        run_step(conn, number, step)
    while True:
        read_frame(conn, number)


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.bind(('127.0.0.1', 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)

number = 0
while True:
    plain, _ = listener.accept()
    number += 1
    if number > len(script):
        plain.close()
        continue
    try:
        conn = context.wrap_socket(plain, server_side=True)
    except (ssl.SSLError, OSError):
        record({'conn': number, 'handshake': 'failed'})
        plain.close()
        continue
    try:
        serve(conn, number, script[number - 1])
    except (EOFError, OSError, Closed):
        pass
    finally:
        conn.close()
        record({'conn': number, 'closed': True})
