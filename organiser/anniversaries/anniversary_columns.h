#pragma once

#include "platform/dbf/table_model.h"
#include "foundation/excel/export_rows.h"

#include <QList>
#include <QString>

#include <functional>

// The columns of the anniversary list's grid and of its spreadsheet
// export. Pure functions.

// The grid's 27 columns. "선택" shows "선택" on rows whose mark (SLDM99)
// equals currentMark(); "우편" names the label kind of SLDM39 ("제외",
// "직장", "자택", "모두", any other value "오류"); "문자" shows "제외" when
// SLDM49 is "0". The solar date (SLDM05) is light blue.
QList<dbf::GridColumn> anniversaryListColumns(std::function<QString()> currentMark);

// The grid column painted as the order of tagName's: the column of the
// field the tag is named after; -1 for a tag no column shows.
int anniversaryOrderColumn(const QString& tagName);

// The text of the "우편" column for an SLDM39 value.
QString labelKindText(const QString& value);

// The spreadsheet columns: the grid's fields under the export's captions.
QList<ExportField> anniversaryExportFields();
