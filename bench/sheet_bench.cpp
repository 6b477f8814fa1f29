// Spreadsheets at the size the export allows: a table of 65,530 rows and 20
// text columns, half Korean, turned into export rows, written as .xlsx and
// read back, each step as the export and import screens run it.
#include "platform/dbf/table.h"
#include "foundation/excel/export_rows.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/sheet_writer.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kColumns = 20;
const QString kTableName = QStringLiteral("SHEET.DBF");

// Zero-padding to two digits keeps the names equally long: index 0 gives FLD01 and index 19 gives
// FLD20.
QString fieldName(int index) { return QStringLiteral("FLD%1").arg(index + 1, 2, 10, QLatin1Char('0')); }

// The folder is declared before the table, so on destruction the table goes first and the
// directory under it is deleted afterwards.
struct Scratch {
  QTemporaryDir folder;
  dbf::Table table;
  QList<ExportField> fields;
  QList<int> chosen;

  Scratch() {
    QList<dbf::FieldDef> defs;
    for (int i = 0; i < kColumns; ++i) {
      defs.append({fieldName(i), 'C', 20, 0});
      fields.append({fieldName(i), QStringLiteral("항목%1").arg(i + 1)});
      chosen.append(i);
    }
    dbf::Table::create(folder.filePath(kTableName), defs);
    table.setFolder(folder.path());
    table.setTableName(kTableName);
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kMaxXlsExportRows; ++row) {
      table.append();
      // Even columns hold eight digits and odd ones Korean text. In row 7, FLD01 is 00000007 and
      // FLD02 is 구직자 7, so each row differs from the others.
      for (int i = 0; i < kColumns; ++i)
        table.setText(fieldName(i), i % 2 ? QStringLiteral("구직자 %1").arg(row) : QString::number(row).rightJustified(8, u'0'));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
  }
};

// Built on the first call and kept until exit, so the benchmarks share one filled table.
Scratch& scratch() {
  static const std::unique_ptr<Scratch> made = std::make_unique<Scratch>();
  return *made;
}

ExportRows exportRows() {
  Scratch& s = scratch();
  return tableExportRows(s.table, s.fields, s.chosen, {}, {});
}

// The file is written once, on the first call, so reading can be measured even when the write
// benchmark is filtered out. That one writes to another name and leaves this file alone.
QString writtenSheet() {
  static const QString path = [] {
    const QString target = scratch().folder.filePath(QStringLiteral("bench.xlsx"));
    sheet::writeXlsx(target, exportRows().rows);
    return target;
  }();
  return path;
}

void BM_TableExportRows(benchmark::State& state) {
  // This call fills the table before the loop starts; otherwise the first pass would be charged
  // for it.
  scratch();
  for (auto _ : state) benchmark::DoNotOptimize(exportRows());
  state.SetItemsProcessed(state.iterations() * kMaxXlsExportRows);
}
BENCHMARK(BM_TableExportRows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WriteXlsx(benchmark::State& state) {
  // The rows are gathered ahead of the loop, so the time is that of writing alone.
  const ExportRows rows = exportRows();
  const QString target = scratch().folder.filePath(QStringLiteral("write.xlsx"));
  for (auto _ : state) sheet::writeXlsx(target, rows.rows);
  state.SetItemsProcessed(state.iterations() * kMaxXlsExportRows);
}
BENCHMARK(BM_WriteXlsx)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadXlsx(benchmark::State& state) {
  const QString path = writtenSheet();
  for (auto _ : state) benchmark::DoNotOptimize(sheet::readFirstSheet(path, kMaxXlsExportRows + 1));
  state.SetItemsProcessed(state.iterations() * kMaxXlsExportRows);
}
BENCHMARK(BM_ReadXlsx)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
