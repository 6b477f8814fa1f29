#pragma once

#include "foundation/excel/export_rows.h"
#include "foundation/excel/import_rows.h"
#include "foundation/tables/table_openers.h"
#include "placement/imports/ledger_import.h"
#include "placement/records/code_order.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// A ledger's own export imported back through its import: rows written as
// the import writes them, every column of the import given a value of its
// own, then the whole export (the register's row builder and the sheet
// writer), read back and imported in mode "over" as the importers do.

// A cell for column i of the import's order that the treatment keeps as it
// is, different in every column and fitting the field's width.
inline QString roundTripCell(const dbf::Table& table, const ImportColumn& column, qsizetype i, const QString& code) {
  if (column.field == QStringLiteral("ILS01") || column.field == QStringLiteral("ILY01") ||
      column.field == QStringLiteral("ILM01") || column.field == QStringLiteral("SLM05"))
    return code;
  const int index = table.fieldIndex(column.field);
  const int width = index < 0 ? 0 : table.fields()[index].width;
  switch (column.treatment) {
    case ImportTreatment::Code:
      return QString::number(100 + i);
    case ImportTreatment::Date:
      return QStringLiteral("2026.%1.%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    case ImportTreatment::Time:
      return QStringLiteral("%1:%2").arg(8 + i % 12, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    case ImportTreatment::Phone:
      return QStringLiteral("010-%1-5678").arg(1000 + i);
    case ImportTreatment::Age:
      return QString::number(10 + i % 90);
    case ImportTreatment::AsIs:
      if (width < 4) return QString::number(i % 10).left(width);
      return (QStringLiteral("값") + QString::number(i)).left(width - 2);
    case ImportTreatment::RightAligned:
      // As the record screen stores it.
      return QString::number(i % 10).rightJustified(width);
    case ImportTreatment::Ignored:
      return {};
  }
  return {};
}

// Writes rows of codes through import (mode "skip", the import's own
// column order) into the table opened by open.
inline void writeRoundTripRows(TableOpener open, const QString& dataFolder, const LedgerImport& import,
                               const QStringList& codes) {
  dbf::Table table;
  open(dataFolder, table, false, false);
  CodeOrder byCode(table, import.codeField);
  for (const QString& code : codes) {
    QStringList cells;
    for (qsizetype i = 0; i < import.columns.size(); ++i) cells.append(roundTripCell(table, import.columns[i], i, code));
    ASSERT_EQ(importLedgerRow(import, table, QStringLiteral("skip"), cells), QStringLiteral("N")) << code.toStdString();
  }
}

// The rows of a python3-dbf dump, one line of field values each, for
// comparing and for a readable difference.
inline std::string dumpedRows(const QJsonArray& rows) {
  std::string lines;
  for (const QJsonValue& row : rows) lines += QJsonDocument(row.toObject()).toJson(QJsonDocument::Compact).toStdString() + "\n";
  return lines;
}

// Exports every row of the table opened by open with import.exportFields
// (but the column leftOut, -1 none), as an .xlsx file in folder, and
// imports it back in mode the way the importers read a sheet
// (importForCaptions; "init" replacing the table); the answers, one letter
// a row.
inline QString exportAndImportBack(TableOpener open, const QString& dataFolder, const LedgerImport& import,
                                   const QString& folder, const QString& mode = QStringLiteral("over"),
                                   int leftOut = -1) {
  dbf::Table table;
  open(dataFolder, table, false, false);
  QList<int> columns;
  for (qsizetype i = 0; i < import.exportFields.size(); ++i)
    if (i != leftOut) columns.append(static_cast<int>(i));
  const ExportRows exported = tableExportRows(table, import.exportFields, columns, {}, {});
  const QString sheetFile = folder + QStringLiteral("/export.xlsx");
  sheet::writeXlsx(sheetFile, exported.rows);

  const QList<QStringList> grid = sheet::readFirstSheet(sheetFile);
  const LedgerImport sheetImport = importForCaptions(import, grid.value(0));
  CodeOrder byCode(table, import.codeField);
  QString answers;
  dbf::Table* replaced = nullptr;
  const ImportRowFunction importRow = [&](const QString& m, const QStringList& cells) {
    const QString answer = importLedgerRow(sheetImport, table, m, cells, replaced);
    answers += answer.left(1);
    return answer;
  };
  if (mode == QLatin1StringView("init"))
    importRowsReplacing(table, gridRows(grid), importRow, {.replacing = [&replaced](dbf::Table* r) { replaced = r; }});
  else
    importRows(grid, mode, importRow);
  return answers;
}
