#pragma once

#include "platform/dbf/table.h"

#include <QString>

// Selection marks: list screens let the user pick rows for a group action
// (a mailing, a print) by writing a four-digit mark ("0000" to "9998") into a
// mark field of each picked row. A row counts as selected while its mark
// field holds the host's current mark. The host keeps the selection state:
// the mark, the selected count, the query (the filter of the last select
// all) and the query flag (not 0 while that query is in force).
//
// Every routine does nothing and returns false when the table is not open.
// Engine failures (a filter the engine rejects, a lock time-out) reach the
// caller as Failure.

// Starts a new, empty selection: mark = a mark no row of the table holds in
// markField at this moment, so rows of an older selection never join the new
// one; count = flag = 0; clears the filter and goes to the last row.
// Failure(Busy) when every mark is in use.
bool xSelectNew(dbf::Table& table, const QString& markField, QString& mark, int& selectedCount,
                int& queryFlag);

// The work of select all: draws a new mark as xSelectNew does, applies
// filter (kept applied after), writes the mark into every row it finds,
// committing once at the end. query = filter; count = flag = rows marked.
bool xMarkAll(dbf::Table& table, const QString& markField, const QString& filter, QString& mark,
              int& selectedCount, QString& query, int& queryFlag);

// The report shown after select all: rows in the table, rows marked.
QString xSelectAllReport(qint64 tableRows, int marked);

// Marks the current row with mark, or clears its mark when it holds mark
// already, counting up or down; writes the row under its lock and moves to
// the next row. At the end of the table nothing changes.
bool xSelectToggle(dbf::Table& table, const QString& markField, const QString& mark, int& selectedCount);

// Remembers the current row in recNo; when the count is above 0, shows only
// the marked rows (within query when it is not empty). When no row is marked,
// puts query (or no filter) back and returns to the remembered row.
bool xSelectQuery(dbf::Table& table, const QString& markField, const QString& mark, int selectedCount,
                  const QString& query, int queryFlag, qint64& recNo);

// Puts back the host's filter (query when queryFlag is not 0, else none) and
// goes to row recNo.
bool xSelectRestore(dbf::Table& table, const QString& query, int queryFlag, qint64 recNo);
