#!/usr/bin/python3
"""Writes the spreadsheet the lookup-table import tests load, with openpyxl
(a spreadsheet library that is not ours), into tests/office/lookup_tables/fixtures/.

  /usr/bin/python3 tools/make_lookup_sheet_fixture.py

Two columns, order and value, no title row but a title line in row 1 (it
is imported as a value). The rows cover: an existing value re-ordered, an
existing value with leading blanks and a blank order, a value that begins
like an existing one, a value whose row was deleted, a blank value, an
order wider than the field and a value repeated further down.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'tests', 'office', 'lookup_tables', 'fixtures', 'lookup_import.xlsx')

ROWS = [
    ['순번', '국적'],
    [5, '미국'],
    [None, '  한국'],
    [7, '중'],
    [None, '일본'],
    [8, None],
    [12345, '캐나다'],
    [10, '미국'],
]


def main():
    book = openpyxl.Workbook()
    sheet = book.active
    for row in ROWS:
        sheet.append(row)
    book.save(OUT)


if __name__ == '__main__':
    main()
