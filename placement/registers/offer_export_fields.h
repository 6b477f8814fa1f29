#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>

// The job-offer register's spreadsheet export (field, column title), in
// column order: ILY01 "관리번호" to ILY22 "기타", 20 columns.
const QList<ExportField>& offerExportFields();
