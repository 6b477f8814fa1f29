#pragma once

#include "foundation/excel/export_rows.h"

#include <QList>

// The company register's spreadsheet export (field, column title), in
// column order: SLM05 "업체번호" to SLM49 "문자(1.발송 0.제외)", 33 columns.
const QList<ExportField>& companyExportFields();
