"""Frames of the card service's and the bank link's wires: one kind byte,
then the payload's length in two bytes (high byte first), then the payload."""


def read_exact(conn, count):
    data = b''
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_frame_with_header(conn):
    header = read_exact(conn, 3)
    return header, read_exact(conn, header[1] * 256 + header[2])


def read_frame(conn):
    return read_frame_with_header(conn)[1]


def frame(kind, payload):
    return bytes([kind, len(payload) // 256, len(payload) % 256]) + payload
