#!/usr/bin/python3
"""Reads a call log with python3-dbf and prints its rows as JSON.

  call_log_peer.py PATH    prints [{"deleted": bool, FIELD: text, ...}, ...]

Character fields are given trimmed. The memo CIDMEMO is kept in the
system's own memo file, which python3-dbf does not read: it is left out.
"""
import json
import sys

import dbf

table = dbf.Table(sys.argv[1], codepage='cp949', ignore_memos=True)
with table.open(dbf.READ_ONLY):
    names = [n for n in table.field_names if n.upper() != 'CIDMEMO']
    rows = []
    for record in table:
        row = {'deleted': bool(dbf.is_deleted(record))}
        for name in names:
            value = record[name]
            row[name.upper()] = value.strip() if isinstance(value, str) else value
        rows.append(row)
json.dump(rows, sys.stdout, ensure_ascii=False)
