"""A loopback HTTP proxy that writes down what the clients give it, for the
transport tests.

Usage: proxy_peer.py LOG
Listens on 127.0.0.1 at a free port and prints the port on the first line
of its output. A CONNECT to HOST:PORT is logged ({"event": "connect",
"target": "HOST:PORT"}) and tunnelled to 127.0.0.1:PORT, whatever HOST is,
so a server on this PC stands for one across the network; every byte the
client sends through the tunnel is logged too ({"event": "tunnelled",
"bytes": ...}, latin-1). Any other request (a client that hands the proxy
its request, account and all) is logged whole ({"event": "request",
"text": ...}) and answered 502. Runs until it is killed.
"""
import json
import socket
import sys
import threading

from loopback_listener import serve_forever

LOG_LOCK = threading.Lock()


def log(event):
    with LOG_LOCK, open(sys.argv[1], 'a', encoding='utf-8') as out:
        out.write(json.dumps(event) + '\n')


def read_head(connection):
    data = b''
    while b'\r\n\r\n' not in data:
        chunk = connection.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


def pipe(source, target, record):
    try:
        while True:
            chunk = source.recv(4096)
            if not chunk:
                break
            if record:
                log({'event': 'tunnelled', 'bytes': chunk.decode('latin-1')})
            target.sendall(chunk)
    except OSError:
        pass
    finally:
        for end in (source, target):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def tunnel(connection, target, rest):
    port = int(target.rpartition(':')[2])
    try:
        upstream = socket.create_connection(('127.0.0.1', port), timeout=10)
        upstream.settimeout(None)
    except OSError:
        connection.sendall(b'HTTP/1.1 502 Bad Gateway\r\n\r\n')
        return
    connection.sendall(b'HTTP/1.1 200 Connection established\r\n\r\n')
    if rest:
        log({'event': 'tunnelled', 'bytes': rest.decode('latin-1')})
        upstream.sendall(rest)
    back = threading.Thread(target=pipe, args=(upstream, connection, False), daemon=True)
    back.start()
    pipe(connection, upstream, True)
    back.join(10)
    upstream.close()


def serve(connection):
    try:
        head = read_head(connection)
        line = head.split(b'\r\n', 1)[0].decode('latin-1').split()
        rest = head.partition(b'\r\n\r\n')[2]
        if len(line) >= 2 and line[0] == 'CONNECT':
            log({'event': 'connect', 'target': line[1]})
            tunnel(connection, line[1], rest)
            return
        # Whatever else comes at once (a body, an upload) is the request's.
        connection.settimeout(1)
        text = head
        try:
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    break
                text += chunk
        except OSError:
            pass
        log({'event': 'request', 'text': text.decode('latin-1')})
        connection.sendall(b'HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n')
    except OSError:
        pass
    finally:
        connection.close()


serve_forever(serve)
