#!/usr/bin/python3
"""Writes an ".xlsx" as another spreadsheet program leaves one: texts in
the shared table and inline by turns (even columns shared, odd ones
inline), dates and times as number cells of date and time styles (built-in
and of the workbook's own by turns), and sheets in the order given.

  another_program_sheet.py PATH < SHEETS.json

SHEETS is a list of {"name": NAME, "rows": [[CELL, ...], ...]}, each
with "merged": ["B5:B6", ...] (ranges merged, as the program shows their
first cell across them) and "lastRow": N (the used range runs on to row N,
an empty formatted row, as a sheet formatted down to its end leaves it)
when it has them; a CELL is a text, {"number": "12.5"}, {"date":
"YYYY-MM-DD"}, {"time": "hh:mm"}, {"error": "#N/A"} or {"formula":
"SUM(A1:A3)"} (a formula whose value the file does not hold, as report
generators write them).
"""
import datetime
import json
import sys
import zipfile
from xml.sax.saxutils import escape

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
RELS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
EPOCH = datetime.date(1899, 12, 30)
# Cell styles: 0 general, 1 built-in date (14), 2 built-in time (20),
# 3 a date of the workbook's own, 4 a time of the workbook's own.
STYLES = (f'<styleSheet xmlns="{MAIN}"><numFmts count="2">'
          '<numFmt numFmtId="176" formatCode="yyyy&quot;년&quot; m&quot;월&quot; d&quot;일&quot;"/>'
          '<numFmt numFmtId="177" formatCode="[$-412]AM/PM h:mm"/></numFmts>'
          '<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="20"/>'
          '<xf numFmtId="176"/><xf numFmtId="177"/></cellXfs></styleSheet>')


def column_letters(index):
    letters = ''
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(65 + rest) + letters
    return letters


def stored(text):
    """The text as the format stores it: a CR as its escape, as every
    writer leaves it (an XML reader would make CR LF a LF)."""
    return text.replace('_x', '_x005F_x').replace('\r', '_x000D_')


def cell_xml(ref, column, row_number, cell, shared):
    own = row_number % 2  # built-in styles and the workbook's own by turns
    if isinstance(cell, str):
        if column % 2 == 0:
            shared.append(stored(cell))
            return f'<c r="{ref}" t="s"><v>{len(shared) - 1}</v></c>'
        return f'<c r="{ref}" t="inlineStr"><is><t xml:space="preserve">{escape(stored(cell))}</t></is></c>'
    if 'error' in cell:
        return f'<c r="{ref}" t="e"><v>{escape(cell["error"])}</v></c>'
    if 'formula' in cell:
        return f'<c r="{ref}"><f>{escape(cell["formula"])}</f></c>'
    if 'number' in cell:
        return f'<c r="{ref}"><v>{cell["number"]}</v></c>'
    if 'date' in cell:
        serial = (datetime.date.fromisoformat(cell['date']) - EPOCH).days
        return f'<c r="{ref}" s="{3 if own else 1}"><v>{serial}</v></c>'
    hours, minutes = (int(part) for part in cell['time'].split(':'))
    return f'<c r="{ref}" s="{4 if own else 2}"><v>{(hours * 60 + minutes) / 1440!r}</v></c>'


def sheet_xml(sheet, shared):
    rows = sheet['rows']
    out = [f'<worksheet xmlns="{MAIN}"><sheetData>']
    for r, cells in enumerate(rows, 1):
        out.append(f'<row r="{r}">')
        for c, cell in enumerate(cells):
            if cell != '':
                out.append(cell_xml(f'{column_letters(c)}{r}', c, r, cell, shared))
        out.append('</row>')
    last = sheet.get('lastRow', 0)
    if last > len(rows):
        out.append(f'<row r="{last}" customFormat="1" s="0"><c r="A{last}" s="0"/></row>')
    out.append('</sheetData>')
    merged = sheet.get('merged', [])
    if merged:
        out.append(f'<mergeCells count="{len(merged)}">')
        out.extend(f'<mergeCell ref="{ref}"/>' for ref in merged)
        out.append('</mergeCells>')
    out.append('</worksheet>')
    return ''.join(out)


def main():
    sheets = json.load(sys.stdin)
    shared = []
    parts = [sheet_xml(sheet, shared) for sheet in sheets]
    names = ''.join(f'<sheet name="{escape(s["name"])}" sheetId="{i}" r:id="rId{i}"/>'
                    for i, s in enumerate(sheets, 1))
    relations = ''.join(f'<Relationship Id="rId{i}" Target="worksheets/sheet{i}.xml"/>'
                        for i in range(1, len(sheets) + 1))
    strings = ''.join(f'<si><t xml:space="preserve">{escape(t)}</t></si>' for t in shared)
    with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as book:
        book.writestr('xl/workbook.xml', f'<workbook xmlns="{MAIN}" xmlns:r="{RELS}"><sheets>{names}</sheets></workbook>')
        book.writestr('xl/_rels/workbook.xml.rels',
                      f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                      f'{relations}<Relationship Id="rIdS" Target="sharedStrings.xml"/></Relationships>')
        book.writestr('xl/sharedStrings.xml', f'<sst xmlns="{MAIN}" count="{len(shared)}">{strings}</sst>')
        book.writestr('xl/styles.xml', STYLES)
        for i, part in enumerate(parts, 1):
            book.writestr(f'xl/worksheets/sheet{i}.xml', part)


main()
