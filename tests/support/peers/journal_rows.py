"""Reads the request journal (SLREQ.DBF) of a data folder as the stand-in
services check it: a request must find its row written, Sending, before it
arrives. The table is read as bytes (dBASE III: header, field descriptors,
fixed-width rows), so a row another process is writing is read as it
stands on disk.

sending_rows(folder, service) gives the (document, kind, key) of every row
of service in state "S"; the key without what the request went out under,
which follows it after "^"."""
import os
import struct


def _rows(path):
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError:
        return []
    if len(data) < 32:
        return []
    count, header_length, record_length = struct.unpack('<IHH', data[4:12])
    fields = []
    offset = 1
    position = 32
    while position + 32 <= header_length and data[position] != 0x0D:
        name = data[position:position + 11].split(b'\0')[0].decode('ascii')
        width = data[position + 16]
        fields.append((name, offset, width))
        offset += width
        position += 32
    rows = []
    for index in range(count):
        start = header_length + index * record_length
        record = data[start:start + record_length]
        if len(record) < record_length or record[:1] == b'*':
            continue
        rows.append({name: record[at:at + width].decode('cp949', 'replace').strip()
                     for name, at, width in fields})
    return rows


def sending_rows(folder, service):
    path = None
    for name in os.listdir(folder):
        if name.upper() == 'SLREQ.DBF':
            path = os.path.join(folder, name)
    if path is None:
        return []
    return [(row['RQ02'], row['RQ03'], row['RQ04'].split('^')[0]) for row in _rows(path)
            if row.get('RQ01') == service and row.get('RQ06') == 'S']
