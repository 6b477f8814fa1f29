#pragma once

#include "platform/dbf/table.h"

#include <QString>

// Select all of the list screens: marks every row that filter finds with a
// new mark (xMarkAll, selection_marks.h) under a wait cursor, then reports
// the table's rows and the rows marked in the platform's standard message
// box. Returns false, doing nothing, when the table is not open; engine
// failures reach the caller as Failure. The filter stays applied.
bool xSelectAll(dbf::Table& table, const QString& markField, const QString& filter, QString& mark,
                int& selectedCount, QString& query, int& queryFlag);

// Shows the report of select all (xSelectAllReport) in the platform's
// standard message box.
void xShowSelectAllReport(qint64 tableRows, int marked);
