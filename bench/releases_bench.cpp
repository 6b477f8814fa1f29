// The serial-number releases on a table of 100,000 releases to 1,000
// dealers: what the ledger does when it opens on one dealer (company
// filter, last row, row count), its search inside the dealer and the search
// over every dealer, the report's month filter, and the import of a sheet
// of 1,000 rows whose serials are all present (mode "over", each row found
// by its exact serial and written over).
#include "platform/dbf/table.h"
#include "companies/ledger/company_table_layouts.h"
#include "companies/releases/release_import.h"
#include "companies/releases/release_records.h"
#include "companies/releases/release_report_range.h"
#include "companies/releases/release_search.h"
#include "placement/search/quick_search.h"
#include "placement/search/quick_search_ledgers.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;
constexpr int kDealers = 1'000;
// Must not exceed kRows: the import steps through the releases by kRows / kSheetRows, here 100.
constexpr int kSheetRows = 1'000;

QString serial(int row) { return QStringLiteral("SN%1").arg(row, 8, 10, QChar(u'0')); }

// The fields depend on the row number alone, so the import can make the same serials again. Row
// 426 starts at SN00000426, ends at SN00000525, is dated 2024.07.07 and belongs to dealer 427.
// Neighbouring serial ranges overlap, but each row's first serial is its own.
ReleaseRecord release(int row) {
  return {.serialFrom = serial(row),
          .serialTo = serial(row + 99),
          .date = QStringLiteral("2024.%1.%2").arg(row % 12 + 1, 2, 10, QChar(u'0')).arg(row % 28 + 1, 2, 10, QChar(u'0')),
          .model = QStringLiteral("냉장고 RF%1").arg(row % 500),
          .productSpecs = QStringLiteral("표준형"),
          .importer = QStringLiteral("한빛수입"),
          .dealerCode = releaseDealerCode(QString::number(row % kDealers + 1)),
          .dealerName = QStringLiteral("한빛상사 %1호").arg(row % kDealers + 1),
          .mapSerial = QStringLiteral("M%1").arg(row)};
}

// A data folder holding SLMODEL.DBF with kRows releases and its index.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerCompanyTables();
    dbf::Table::create(dir->path() + QStringLiteral("/SLMODEL.DBF"), findTableLayout(u"SLMODEL.DBF")->fields);
    dbf::Table table;
    table.setTableName(dir->path() + QStringLiteral("/SLMODEL.DBF"));
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      table.append();
      writeRelease(table, release(row));
    }
    table.setFastMode(false);
    // Closed here because the opener below takes the same file through a table object of its own.
    table.close();
    dbf::Table indexed;
    xOpenSLMODEL(dir->path(), indexed, false, false);  // builds the tags
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

void BM_LedgerOpensOnOneDealer(benchmark::State& state) {
  dbf::Table releases;
  xOpenSLMODEL(dataFolder(), releases, false, false);
  // Opening stays outside the timing; each iteration sets the filter again, moves and counts.
  // Dealer 427 has 100 releases, the rows whose number ends in 426.
  for (auto _ : state) {
    releases.setFilter(releaseCompanyFilter(QStringLiteral("427")));
    releases.goBottom();
    benchmark::DoNotOptimize(releases.visibleCount());
  }
}

// One table and one QuickSearch serve all iterations, so only the search itself is timed.
void search(benchmark::State& state, const QString& text, const HostFilter& host) {
  dbf::Table releases;
  xOpenSLMODEL(dataFolder(), releases, false, false);
  QuickSearch quick(releaseSearch(), releases);
  for (auto _ : state) benchmark::DoNotOptimize(quick.search(text, 0, false, false, host).count);
}

void BM_SearchInsideOneDealer(benchmark::State& state) {
  // Since 1,000 is a multiple of 500, all 100 releases of this dealer carry the same model, 냉장고
  // RF426.
  search(state, QStringLiteral("RF 42"), {.filterOn = 1, .expression = releaseCompanyFilter(QStringLiteral("427"))});
}
// The first serials of rows 42,000 to 42,999 begin with this text, a thousand releases spread over
// all the dealers.
void BM_SearchOverEveryDealer(benchmark::State& state) { search(state, QStringLiteral("SN00042"), {}); }

void BM_ReportMonthFilter(benchmark::State& state) {
  dbf::Table releases;
  xOpenSLMODEL(dataFolder(), releases, false, false);
  for (auto _ : state) {
    // The dealer's rows 426, 1426 and 2426 fall in months 07, 11 and 03, and the cycle repeats, so
    // 33 of its 100 releases are dated 2024.03.
    releases.setFilter(releaseReportFilter(QStringLiteral("427"), {2, QStringLiteral("2024.03"), {}}));
    benchmark::DoNotOptimize(releases.visibleCount());
  }
}

void BM_ImportOverwritesASheet(benchmark::State& state) {
  QList<QStringList> sheet;
  for (int row = 1; row <= kSheetRows; ++row) {
    // Sheet row 1 takes release 100 and sheet row 1,000 takes release 100,000, so each serial is
    // one the table was filled with.
    const ReleaseRecord r = release(row * (kRows / kSheetRows));
    // The cells go by position, and the order differs from ReleaseRecord: the map serial comes
    // before the dealer, whose number is given plain, not passed through releaseDealerCode.
    sheet.append({r.serialFrom, r.serialTo, r.date, r.model, r.productSpecs, r.importer, r.mapSerial,
                  QString::number(row % kDealers + 1), r.dealerName});
  }
  dbf::Table releases;
  xOpenSLMODEL(dataFolder(), releases, false, false);
  // One iteration is the whole sheet, so the reported time is for 1,000 rows, not for one.
  for (auto _ : state)
    for (const QStringList& cells : sheet)
      benchmark::DoNotOptimize(importReleaseRow(releases, QStringLiteral("over"), cells));
}

BENCHMARK(BM_LedgerOpensOnOneDealer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchInsideOneDealer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOverEveryDealer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportMonthFilter)->Unit(benchmark::kMillisecond);
// This one writes to the table that all five share. Benchmarks run by default in the order they
// are registered, so here at the end it leaves the four before it the table as it was built.
BENCHMARK(BM_ImportOverwritesASheet)->Unit(benchmark::kMillisecond);

}  // namespace
