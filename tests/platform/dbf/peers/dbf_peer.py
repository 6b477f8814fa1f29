#!/usr/bin/python3
"""Reads and writes dBASE III tables with python3-dbf, so the engine's tests
can check that another reader agrees with it.

  dbf_peer.py dump PATH    prints the table as JSON on stdout
  dbf_peer.py read PATH    the same, with the code page the table's header
                           marks instead of CP949
  dbf_peer.py write PATH   creates PATH from the JSON on stdin
  dbf_peer.py serve        reads a path a line from stdin and answers each
                           with the dump of that table on one line, or
                           {"error": why}: one python for many dumps, since
                           its start and the import take most of a dump's time

The JSON is {"fields": [[name, type, width, decimals], ...],
             "rows": [{"deleted": bool, "values": [...]}, ...]}
with C values as text (trailing blanks kept), N as numbers or null for
blanks, D as "YYYYMMDD" or "" and L as true, false or null for "?".
Text is CP949 in the table.
"""
import datetime
import json
import os
import sys
import traceback

import dbf

CODEPAGE = 'cp949'


def to_json(value, kind):
    if kind == 'D':
        return value.strftime('%Y%m%d') if value else ''
    if kind == 'N' and value is not None:
        return float(value)
    return value


def from_json(value, kind):
    if kind == 'D':
        return datetime.datetime.strptime(value, '%Y%m%d').date() if value else None
    return value


def field_list(table):
    fields = []
    for name in table.field_names:
        kind, width, decimals, _ = table.field_info(name)
        fields.append([name.upper(), chr(kind), width, decimals])
    return fields


def table_json(path, codepage=CODEPAGE):
    table = dbf.Table(path, codepage=codepage)
    with table.open(dbf.READ_ONLY):
        fields = field_list(table)
        rows = [{'deleted': bool(dbf.is_deleted(record)),
                 'values': [to_json(record[i], f[1]) for i, f in enumerate(fields)]}
                for record in table]
    return {'fields': fields, 'rows': rows}


def dump(path, codepage=CODEPAGE):
    json.dump(table_json(path, codepage), sys.stdout, ensure_ascii=False)


def serve():
    for line in sys.stdin.buffer:
        path = os.fsdecode(line.rstrip(b'\n'))
        try:
            answer = table_json(path)
        except Exception:
            answer = {'error': traceback.format_exc()}
        # One line per answer: json escapes the line breaks of the values.
        sys.stdout.write(json.dumps(answer, ensure_ascii=False) + '\n')
        sys.stdout.flush()


def write(path):
    request = json.load(sys.stdin)
    fields = request['fields']
    layout = '; '.join(
        '%s %s(%d,%d)' % (n, t, w, d) if t == 'N' else
        '%s C(%d)' % (n, w) if t == 'C' else '%s %s' % (n, t)
        for n, t, w, d in fields)
    table = dbf.Table(path, layout, dbf_type='db3', codepage=CODEPAGE)
    with table.open(dbf.READ_WRITE):
        for row in request['rows']:
            table.append(tuple(from_json(v, f[1]) for v, f in zip(row['values'], fields)))
            if row['deleted']:
                dbf.delete(table[-1])


if __name__ == '__main__':
    if sys.argv[1:] == ['serve']:
        sys.exit(serve())
    {'dump': dump, 'read': lambda path: dump(path, None), 'write': write}[sys.argv[1]](sys.argv[2])
