#!/usr/bin/python3
"""Writes the smallest binary workbook the hidden-row reading meets: a
compound file whose "Workbook" stream is under 4,096 bytes, so it lies in
the mini stream, as some writers leave a small workbook. Its first sheet
has ROW records for rows 0 to 3, rows 1 and 3 of height zero (hidden).
It holds no cells: only the compound file and the ROW records are read
from it.

  small_workbook.py <path>
"""
import struct, sys
def rec(t, body): return struct.pack('<HH', t, len(body)) + body
def bof(dt): return rec(0x0809, struct.pack('<HHHHII', 0x0600, dt, 0, 0, 0, 0))
def row(r, hidden): return rec(0x0208, struct.pack('<HHHHHHHH', r, 0, 1, 0xFF, 0, 0, 0x0100 | (0x20 if hidden else 0), 0x0F))
# The globals: BOF, one BOUNDSHEET (its sheet's offset, a worksheet named
# "S") and EOF; the sheet's BOF follows them.
sheet_at = 20 + 13 + 4
globals_ = bof(0x0005) + rec(0x0085, struct.pack('<IBBBB', sheet_at, 0, 0, 1, 0) + b'S') + rec(0x000A, b'')
assert len(globals_) == sheet_at
book = globals_ + bof(0x0010) + row(0, False) + row(1, True) + row(2, False) + row(3, True) + rec(0x000A, b'')
END, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
mini = book + b'\0' * (-len(book) % 64)
minis = len(mini) // 64
ministream = mini + b'\0' * (-len(mini) % 512)
k = len(ministream) // 512
def sector(words): return struct.pack('<128I', *(words + [FREE] * (128 - len(words))))
fat = sector([FATSECT, END, END] + [4 + i if i + 1 < k else END for i in range(k)])
minifat = sector([i + 1 if i + 1 < minis else END for i in range(minis)])
def entry(name, kind, child, start, size):
    n = name.encode('utf-16-le') + b'\0\0'
    return (n.ljust(64, b'\0') + struct.pack('<HBBIII', len(n), kind, 1, NOSTREAM, NOSTREAM, child)
            + b'\0' * 16 + b'\0' * 4 + b'\0' * 16 + struct.pack('<III', start, size, 0))
empty = b'\0' * 64 + struct.pack('<HBBIII', 0, 0, 0, NOSTREAM, NOSTREAM, NOSTREAM) + b'\0' * 48
directory = entry('Root Entry', 5, 1, 3, len(mini)) + entry('Workbook', 2, NOSTREAM, 0, len(book)) + empty + empty
header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6
          + struct.pack('<IIIIIIIII', 0, 1, 1, 0, 4096, 2, 1, END, 0) + struct.pack('<109I', *([0] + [FREE] * 108)))
assert len(header) == 512
open(sys.argv[1], 'wb').write(header + fat + directory + minifat + ministream)
