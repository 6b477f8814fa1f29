#!/usr/bin/python3
"""Writes the small spreadsheets the import and reader tests load, with
spreadsheet programs' libraries that are not ours (openpyxl for ".xlsx",
xlwt for ".xls"), into tests/foundation/excel/fixtures/.

  /usr/bin/python3 tools/make_sheet_fixtures.py

The seeker sheets: a caption row, then ten rows keyed by column A; rows 4
and 8 have a blank key, codes keep their leading zeros as text.
"""
import os
import struct

import openpyxl
import xlwt
from xlwt import CompoundDoc

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'tests', 'foundation', 'excel', 'fixtures')

CAPTIONS = ['코드', '성명', '전화', '나이', '메모']
ROWS = [
    ['0001', '김민수', '010-1234-5678', 31, '서울 강남구'],
    ['0002', '이영희', '02-555-0101', 45, ''],
    ['0003', '박지훈', '031-777-1234', 28, '경력 3년'],
    ['', '빈 키', '', 40, '키가 비어 있음'],
    ['0004', '최수진', '010-2222-3333', 52.5, '야간 가능'],
    ['0005', '정우성', '', 37, ''],
    ['0006', '한가람', '010-9999-0000', 23, '"인용" 메모'],
    ['', '', '', None, ''],
    ['0007', '윤서연', '010-4444-5555', 61, '주 3일'],
    ['0008', '강하늘', '010-6666-7777', 34, '끝'],
]


def write_xlsx(path, rows):
    book = openpyxl.Workbook()
    sheet = book.active
    for row in rows:
        sheet.append([None if v == '' else v for v in row])
    book.save(path)


def write_xls(path, rows):
    book = xlwt.Workbook(encoding='utf-8')
    sheet = book.add_sheet('Sheet1')
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value not in ('', None):
                sheet.write(r, c, value)
    book.save(path)


def write_protected_xls(path):
    """A binary workbook whose globals announce a password (the FILEPASS
    record after the first BOF), as a spreadsheet program writes one."""
    book = xlwt.Workbook(encoding='utf-8')
    book.add_sheet('Sheet1').write(0, 0, '비밀')
    data = book.get_biff_data()
    _, size = struct.unpack('<HH', data[:4])
    filepass = struct.pack('<HHHHH', 0x002F, 6, 0, 0x1234, 0x5678)
    out = bytearray(data[:4 + size] + filepass + data[4 + size:])
    offset = 0
    while offset < len(out):  # the sheets' stream offsets move with the record
        kind, length = struct.unpack_from('<HH', out, offset)
        if kind == 0x0085:
            position, = struct.unpack_from('<I', out, offset + 4)
            struct.pack_into('<I', out, offset + 4, position + len(filepass))
        if kind == 0x000A:
            break
        offset += 4 + length
    CompoundDoc.XlsDoc().save(path, bytes(out))


def write_encrypted(path):
    """A compound file holding an encrypted package, as a spreadsheet
    program stores a password-protected ".xlsx" (the streams' content is
    filler: only the container's shape matters to the reader)."""
    sector = 512
    endofchain, fatsect, freesect = 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
    stream_sectors = 8  # 4096 bytes each: kept out of the mini stream
    header = bytearray(sector)
    header[0:8] = bytes.fromhex('D0CF11E0A1B11AE1')
    struct.pack_into('<HHHHH', header, 24, 0x3E, 3, 0xFFFE, 9, 6)
    struct.pack_into('<IIIIIIIII', header, 40, 0, 1, 1, 0, 4096, endofchain, 0, endofchain, 0)
    difat = [0] + [freesect] * 108
    struct.pack_into('<109I', header, 76, *difat)

    fat = [fatsect, endofchain]
    for first in (2, 2 + stream_sectors):
        fat += [first + i + 1 for i in range(stream_sectors - 1)] + [endofchain]
    fat += [freesect] * (sector // 4 - len(fat))

    def entry(name, kind, child, right, start, size):
        raw = bytearray(128)
        encoded = name.encode('utf-16-le') + b'\0\0' if name else b''
        raw[0:len(encoded)] = encoded
        struct.pack_into('<HBBIII', raw, 64, len(encoded), kind, 1, freesect, right, child)
        struct.pack_into('<IQ', raw, 116, start, size)
        return bytes(raw)

    directory = (entry('Root Entry', 5, 1, freesect, endofchain, 0) +
                 entry('EncryptionInfo', 2, freesect, 2, 2, 4096) +
                 entry('EncryptedPackage', 2, freesect, freesect, 2 + stream_sectors, 4096) +
                 bytes(128))
    with open(path, 'wb') as out:
        out.write(header)
        out.write(struct.pack('<128I', *fat))
        out.write(directory)
        out.write(b'\x04\x00\x04\x00' + bytes(4092))
        out.write(bytes(4096))


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = [CAPTIONS] + ROWS
    write_xlsx(os.path.join(OUT, 'seekers.xlsx'), rows)
    write_xls(os.path.join(OUT, 'seekers.xls'), rows)

    wide = [['C%d' % (c + 1) for c in range(102)], ['v%d' % (c + 1) for c in range(102)]]
    write_xlsx(os.path.join(OUT, 'wide.xlsx'), wide)

    # A name CP949 cannot hold, in the third data row.
    odd = [CAPTIONS, ROWS[0], ROWS[1], ['0009', '이모지😀', '', 20, ''], ROWS[2]]
    write_xlsx(os.path.join(OUT, 'unencodable.xlsx'), odd)

    with open(os.path.join(OUT, 'seekers.xlsx'), 'rb') as whole:
        data = whole.read()
    with open(os.path.join(OUT, 'damaged.xlsx'), 'wb') as cut:
        cut.write(data[:len(data) // 2])
    with open(os.path.join(OUT, 'seekers.xls'), 'rb') as whole:
        data = whole.read()
    with open(os.path.join(OUT, 'damaged.xls'), 'wb') as cut:
        cut.write(data[:1200])
    with open(os.path.join(OUT, 'not_a_sheet.xlsx'), 'w', encoding='utf-8') as text:
        text.write('코드,성명\n0001,김민수\n')
    write_encrypted(os.path.join(OUT, 'encrypted.xlsx'))
    write_protected_xls(os.path.join(OUT, 'encrypted.xls'))


if __name__ == '__main__':
    main()
