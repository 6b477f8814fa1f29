"""The faults a test queues for a stand-in service: a JSON list in a file, the
first taken off for each connection ("ok" when none is left), and serving one
connection under the fault it took."""
import json
import ssl
import time

from length_frames import read_frame


def next_fault(faults_path, lock):
    with lock:
        try:
            with open(faults_path, encoding='utf-8') as f:
                faults = json.load(f)
        except (OSError, ValueError):
            faults = []
        if not faults:
            return 'ok'
        with open(faults_path, 'w', encoding='utf-8') as f:
            json.dump(faults[1:], f)
        return faults[0]


def serve_under_fault(plain, context, fault, exchange, late_seconds):
    """One TLS connection of a stand-in under the fault it took: "down" closes
    before the handshake; otherwise exchange(conn) reads the request, acts on
    it and gives the frames to answer with, which "drop" never sends and
    "late" sends after late_seconds; "lose" never sends them either (an
    exchange that knows "lose" does not act on the request), nor does an
    exchange that gives None (it hangs up at once). Then reads until the
    client hangs up."""
    if fault == 'down':
        plain.close()
        return
    conn = context.wrap_socket(plain, server_side=True)
    try:
        answer = exchange(conn)
        if answer is None:
            return
        if fault in ('drop', 'lose'):
            return
        if fault == 'late':
            time.sleep(late_seconds)
        for payload in answer:
            conn.sendall(payload)
        while True:
            read_frame(conn)
    except (EOFError, OSError, ssl.SSLError):
        pass
    finally:
        conn.close()
