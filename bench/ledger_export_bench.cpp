// The registers' spreadsheet exports at full size: 50,000 companies,
// 100,000 job seekers and 50,000 job offers, every export column filled,
// exported in the register's order through the export's row builder and
// written as .xlsx (each step apart, then as the export form runs them: the
// sheet written on a thread of its own while the rows are made).
#include "companies/ledger/company_table_layouts.h"
#include "companies/register/company_export_fields.h"
#include "foundation/excel/export_rows.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/registers/offer_export_fields.h"
#include "placement/registers/seeker_register_columns.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_writer.h"
#include "platform/sheet/threaded_xlsx_writer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCompanies = 50'000;
constexpr int kSeekers = 100'000;
constexpr int kOffers = 50'000;

// What sets one register apart from another. The fields are held by reference, not copied, so the
// list has to live as long as the ledger. codeField names the field that receives the row number.
struct Ledger {
  const char* file;
  TableOpener open;
  const QList<ExportField>& fields;
  const char* codeField;
  int rows;
};

// The file name and the opener have to mean the same table: dataFolder creates the file under that
// name, then calls the opener on the folder.
const Ledger kCompanyLedger{"SLC.DBF", xOpenSLC, companyExportFields(), "SLM05", kCompanies};
const Ledger kSeekerLedger{"ILM.DBF", xOpenILM, seekerExportFields(), "ILM01", kSeekers};
const Ledger kOfferLedger{"ILY.DBF", xOpenILY, offerExportFields(), "ILY01", kOffers};

// A data folder holding the ledger's table with its rows, every exported
// field holding a short text, and its index.
QString dataFolder(const Ledger& ledger) {
  // Runs once per process: the layouts are registered before the first lookup below, and the three
  // ledgers share one folder, removed when the process ends.
  static std::unique_ptr<QTemporaryDir> folder = [] {
    registerShellTables();
    registerPlacementTables();
    registerCompanyTables();
    return std::make_unique<QTemporaryDir>();
  }();
  const QString path = folder->path() + u'/' + QString::fromLatin1(ledger.file);
  // The file is there once an earlier call has filled it, so only the first call for a ledger pays
  // for the rows and the index.
  if (QFileInfo::exists(path)) return folder->path();
  const QList<dbf::FieldDef> defs = findTableLayout(QString::fromLatin1(ledger.file))->fields;
  dbf::Table::create(path, defs);
  dbf::Table table;
  table.setTableName(path);
  table.open();
  table.setFastMode(true);
  for (int row = 1; row <= ledger.rows; ++row) {
    table.append();
    for (const ExportField& field : ledger.fields) {
      // The table was created from defs, so the index of a field in the table also picks its
      // definition.
      const int index = table.fieldIndex(field.name);
      const int width = defs[index].width;
      // Padded with blanks on the left to ten characters, so the codes sort as text in the order
      // of their numbers: row 9 comes before row 10.
      if (field.name == QLatin1StringView(ledger.codeField))
        table.setText(index, QString::number(row).rightJustified(10));
      else if (defs[index].type == 'C')
        table.setText(index, (QStringLiteral("자료") + QString::number(row)).left(width / 2 + 1).left(width));
      else if (defs[index].type == 'N')
        table.setText(index, QString::number(row % 1000));
    }
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
  table.close();
  dbf::Table indexed;
  // Done here, after the filling table is closed, so that the index is not built inside a timed
  // loop.
  ledger.open(folder->path(), indexed, false, false);  // builds the tags
  return folder->path();
}

// The ledger's rows, every export column, given to sink.
ExportRun exportRows(const Ledger& ledger, const RowSink& sink) {
  dbf::Table table;
  ledger.open(dataFolder(ledger), table, false, false);
  QList<int> all;
  // Chooses every column by its position in the field list, in the list's own order.
  for (qsizetype i = 0; i < ledger.fields.size(); ++i) all.append(static_cast<int>(i));
  int shown = 0;
  // The export form's progress is asked about every row.
  return tableExportRows(
      table, ledger.fields, all, {},
      [&shown](int row) {
        shown = row;
        return true;
      },
      sink);
}

// Collects what the sink version hands out, so the whole export is in memory at once; the run's
// own result is dropped.
ExportRows exportRows(const Ledger& ledger) {
  ExportRows rows;
  exportRows(ledger, [&rows](QStringList row) { rows.rows.append(std::move(row)); });
  return rows;
}

void BM_ExportRows(benchmark::State& state, const Ledger& ledger) {
  // Fills the table before the timing starts. The call inside exportRows then finds the file and
  // returns at once, but opening the table is still timed.
  dataFolder(ledger);
  for (auto _ : state) benchmark::DoNotOptimize(exportRows(ledger));
  state.SetItemsProcessed(state.iterations() * ledger.rows);
}

void BM_WriteSheet(benchmark::State& state, const Ledger& ledger) {
  // Made outside the loop, so only the writing of the sheet is timed.
  const ExportRows rows = exportRows(ledger);
  const QString target = dataFolder(ledger) + QStringLiteral("/write.xlsx");
  for (auto _ : state) sheet::writeXlsx(target, rows.rows);
  state.SetItemsProcessed(state.iterations() * ledger.rows);
}

void BM_WholeExport(benchmark::State& state, const Ledger& ledger) {
  const QString target = dataFolder(ledger) + QStringLiteral("/whole.xlsx");
  for (auto _ : state) {
    sheet::ThreadedXlsxWriter writer(target);
    // Each row is moved into the writer as soon as it is made, so no full list of rows is built up
    // here.
    const ExportRun run = exportRows(ledger, [&writer](QStringList row) { writer.addRow(std::move(row)); });
    // The run counts one row more than the ledger holds: 50,001 for the companies.
    if (run.rows != ledger.rows + 1) state.SkipWithError("rows left out");
    // Kept inside the loop so that the time includes finishing the sheet, which is written on
    // another thread.
    writer.complete();
  }
  state.SetItemsProcessed(state.iterations() * ledger.rows);
}

// One iteration is fixed for each benchmark, since a single pass already covers the whole
// register. The three benchmarks of a ledger share its table, and whichever runs first fills it.
BENCHMARK_CAPTURE(BM_ExportRows, companies, kCompanyLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteSheet, companies, kCompanyLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeExport, companies, kCompanyLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportRows, seekers, kSeekerLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteSheet, seekers, kSeekerLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeExport, seekers, kSeekerLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportRows, offers, kOfferLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteSheet, offers, kOfferLedger)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeExport, offers, kOfferLedger)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
