#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>
#include <QString>

// The spreadsheet exports of the placement lists (field, column title), in
// column order.

// The placements of an offer (and the register): the offer side, then the
// five candidates' blocks A to E, four columns each: candidateNameTitle +
// n, "알선자번호" + n, "알선내용" + n, "알선진행" + n. Each field once: 46
// columns.
QList<ExportField> placementExportFields(const QString& candidateNameTitle);

// The placements of a seeker: 26 columns with no candidates, in the column
// order the placement import reads. The five columns of fields a placement
// does not have (근무종료, 기타1 to 기타3, 비고3) are "UDF-" fields, which
// the export writes empty (emptyUdfColumns), so every other column keeps
// its place.
QList<ExportField> seekerPlacementExportFields();

// The export's value of a "UDF-" column of seekerPlacementExportFields():
// always empty.
void emptyUdfColumns(int nn, dbf::Table& table, QString& value, int tag);
