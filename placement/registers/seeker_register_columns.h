#pragma once

#include "platform/dbf/table_model.h"
#include "foundation/excel/export_rows.h"

#include <QList>
#include <QString>

#include <functional>

// The columns of the job-seeker register: its grid (42 columns, the first
// three calculated per row) and its spreadsheet export (41 columns).

// The register's grid: "선택" shows "선택" while the row's SLM99 holds
// currentMark(), "우편" and "문자" show "제외" when the row's SLM39 (labels)
// or SLM49 (SMS) is "0"; then ILM01 "관리번호" ... ILM51 "계좌번호".
QList<dbf::GridColumn> seekerRegisterColumns(std::function<QString()> currentMark);

// The export's fields and headers: ILM01 "관리번호" to ILM26 "평점", the
// 38 columns the ledger's import reads from a sheet from elsewhere, then
// ILM15 "교통", SLM39 "D.M" and SLM49 "SMS수신", which only the export
// carries.
const QList<ExportField>& seekerExportFields();
