#!/usr/bin/python3
"""Writes a small ".xlsx" that inflates into a hostile one, streaming, so
that neither this script nor the disk ever holds the inflated parts.

  hostile_sheet.py KIND PATH

KIND is one of
  shared-count   3,000,000 empty shared texts
  shared-chars   1,100 shared texts of 32,767 characters each
  giant-string   one shared text of 100,000,000 characters
  giant-row      one row of 1,000,000 cells
  laughs         a sheet whose document type nests entities ten deep
  rows           1,100,000 rows of one number each
  merged-sheet   one cell of 1,000 characters merged over the whole sheet
  repeated-text  one shared text of 32,767 characters in 8,192 cells
  styles         a styles part of 72 MB, its number formats 60,000 blanks apart
  sheets         a workbook listing 300,000 sheets
and sheets it reads:
  long-part      two rows 520 MiB of blanks apart, the first's text naming
                 merge tags, then a range merged by a prefixed tag that
                 the reader's 64 KiB pieces cut in two
  sparse         1,048,576 rows of one character in column IV, the last
                 column read, and one in column XFD
"""
import sys
import zipfile

WORKBOOK = (b'<?xml version="1.0" encoding="UTF-8"?>'
            b'<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            b'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            b'<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
RELATIONS = (b'<?xml version="1.0" encoding="UTF-8"?>'
             b'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
             b'<Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
SHEET_HEAD = b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
SHEET_TAIL = b'</sheetData></worksheet>'
ONE_CELL = SHEET_HEAD + b'<row r="1"><c r="A1" t="s"><v>0</v></c></row>' + SHEET_TAIL
LAUGHS = (b'<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY l0 "ha">' +
          b''.join(b'<!ENTITY l%d "%s">' % (i, (b'&l%d;' % (i - 1)) * 10) for i in range(1, 10)) +
          b']>' + SHEET_HEAD + b'<row r="1"><c r="A1" t="inlineStr"><is><t>&l9;</t></is></c></row>' +
          SHEET_TAIL)


def pieces(head, body, count, tail):
    yield head
    per_batch = max(1, (1 << 20) // len(body))
    for _ in range(count // per_batch):
        yield body * per_batch
    yield body * (count % per_batch)
    yield tail


def shared(items):
    return pieces(b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">', items[0],
                  items[1], b'</sst>')


def parts(kind):
    if kind == 'shared-count':
        return shared((b'<si/>', 3000000)), [ONE_CELL]
    if kind == 'shared-chars':
        return shared((b'<si><t>' + b'a' * 32767 + b'</t></si>', 1100)), [ONE_CELL]
    if kind == 'giant-string':
        return pieces(b'<sst><si><t>', b'a' * 1000, 100000, b'</t></si></sst>'), [ONE_CELL]
    if kind == 'giant-row':
        return None, pieces(SHEET_HEAD + b'<row r="1">', b'<c><v>1</v></c>', 1000000, b'</row>' + SHEET_TAIL)
    if kind == 'laughs':
        return None, [LAUGHS]
    if kind == 'merged-sheet':
        return None, [SHEET_HEAD + b'<row r="1"><c r="A1" t="inlineStr"><is><t>' + b'a' * 1000 +
                      b'</t></is></c></row></sheetData><mergeCells count="1"><mergeCell ref="A1:XFD1048576"/>'
                      b'</mergeCells></worksheet>']
    if kind == 'repeated-text':
        return (shared((b'<si><t>' + b'a' * 32767 + b'</t></si>', 1)),
                pieces(SHEET_HEAD, b'<row>' + b'<c t="s"><v>0</v></c>' * 256 + b'</row>', 32, SHEET_TAIL))
    if kind == 'long-part':
        return None, long_part()
    if kind == 'sparse':
        return None, sparse()
    if kind == 'rows':
        return None, pieces(SHEET_HEAD, b'<row><c><v>1</v></c></row>', 1100000, SHEET_TAIL)
    raise SystemExit('unknown kind: ' + kind)


def long_part():
    first = (SHEET_HEAD + b'<row r="1"><c r="A1" t="inlineStr"><is><t>mergeCells &lt;mergeCell ref="A1:C3"/&gt; '
             b'mergeCell ref="A1:C3"&gt;</t></is></c><c r="B1" t="inlineStr"><is><t>b</t></is></c></row>')
    blanks = b' ' * (1 << 20)
    last = b'<row r="3"><c r="A3" t="inlineStr"><is><t>a3</t></is></c></row></sheetData><x:mergeCells xmlns:x="m">'
    before = len(first) + 520 * len(blanks) + len(last)
    # The tag's name is cut by the reader's 64 KiB pieces.
    padding = b' ' * (-(before + len(b'<x:merg')) % 65536)
    yield first
    for _ in range(520):
        yield blanks
    yield last + padding + b'<x:mergeCell ref="B1:B3"/></x:mergeCells></worksheet>'


def sparse():
    yield SHEET_HEAD
    rows = 1 << 20
    per_batch = 1 << 14
    for first in range(1, rows, per_batch):
        yield b''.join(b'<row r="%d"><c r="IV%d" t="inlineStr"><is><t>x</t></is></c></row>' % (r, r)
                       for r in range(first, min(first + per_batch, rows)))
    yield b'<row r="%d"><c r="XFD%d"><v>1</v></c></row>' % (rows, rows) + SHEET_TAIL


def write(archive, name, chunks):
    with archive.open(name, 'w', force_zip64=True) as entry:
        for chunk in chunks:
            entry.write(chunk)


def workbook(kind):
    if kind != 'sheets':
        return [WORKBOOK]
    head, tail = WORKBOOK.split(b'<sheet ')
    return pieces(head, b'<sheet name="S" sheetId="1" r:id="rId1"/>', 300000, b'<sheet ' + tail)


def styles(kind):
    if kind != 'styles':
        return None
    return pieces(b'<styleSheet><numFmts>', b'<numFmt numFmtId="200" formatCode="yyyy"/>' + b' ' * 60000, 1200,
                  b'</numFmts></styleSheet>')


def main():
    kind = sys.argv[1]
    strings, sheet = parts(kind) if kind not in ('styles', 'sheets') else (None, [ONE_CELL])
    with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as archive:
        write(archive, 'xl/workbook.xml', workbook(kind))
        write(archive, 'xl/_rels/workbook.xml.rels', [RELATIONS])
        if strings:
            write(archive, 'xl/sharedStrings.xml', strings)
        if styles(kind):
            write(archive, 'xl/styles.xml', styles(kind))
        write(archive, 'xl/worksheets/sheet1.xml', sheet)


main()
