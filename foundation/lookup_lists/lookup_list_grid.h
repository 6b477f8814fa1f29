#pragma once

#include "foundation/lookup_lists/lookup_list_dialogs.h"

#include <QStringList>

namespace dbf {
class TableModel;
}
class QTableView;
class QWidget;

// Pieces the lookup list screens share. User-interface thread only.

// A read-only grid over model that selects whole rows, showing the
// calculated column SEQ (lookupSeq) in its first column.
QTableView* lookupListGrid(dbf::TableModel* model, QWidget* parent);

// The columns of a list's grid: SEQ on yellow, then one column per field.
// The model is opened by the caller.
void setLookupListColumns(dbf::TableModel* model, const QStringList& fields);

// Makes the grid row of record recNo current; a number past the rows
// selects the last row, and an empty grid selects nothing. Failure from
// the engine.
void selectLookupRow(QTableView* grid, dbf::TableModel* model, qint64 recNo);

// The file filter of the spreadsheets a list is imported from.
inline const QString kLookupSheetFilter = QStringLiteral("Excel Files (*.xls *.xlsx *.XLS *.XLSX)");

// The default LookupExport: the spreadsheet export form over table with
// fields (lookupListExportFields), source "DBF", export name "TableData".
void exportLookupList(QWidget* parent, dbf::Table& table, const QStringList& fields);
