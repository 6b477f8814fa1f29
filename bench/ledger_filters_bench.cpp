// The seekers' filter dialog and spreadsheet import on a ledger of 100,000
// job seekers: counting the rows of a three-condition filter as the
// register marks them, and importing 1,000 sheet rows that skip existing
// codes, overwrite them, or append new ones.
#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "placement/filters/scope_expression.h"
#include "placement/imports/ledger_import.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/code_order.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;
constexpr int kSheetRows = 1'000;

QString code(int n) { return QString::number(n).rightJustified(10); }

// A data folder holding ILM.DBF with kRows seekers and its index, built once.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerPlacementTables();
    dbf::Table::create(dir->path() + QStringLiteral("/ILM.DBF"), findTableLayout(u"ILM.DBF")->fields);
    dbf::Table table;
    table.setTableName(dir->path() + QStringLiteral("/ILM.DBF"));
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      table.append();
      table.setText(u"ILM01", code(row));
      table.setText(u"ILM03", QStringLiteral("구직자%1").arg(row % 1000));
      table.setText(u"ILM05", row % 2 ? QStringLiteral("여") : QStringLiteral("남"));
      table.setText(u"ILM07", QString::number(20 + row % 50));
      table.setText(u"ILM10", row % 3 ? QStringLiteral("서울 강남구") : QStringLiteral("부산 해운대구"));
      table.setText(u"ILM12", QStringLiteral("010-%1").arg(row, 8, 10, QChar(u'0')));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.close();
    dbf::Table indexed;
    xOpenILM(dir->path(), indexed, false, false);  // builds the tags
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

// Women of 30 to 45 in Seoul, as the dialog builds it; the count of the
// rows it finds, read as the register marks them.
void BM_SeekerFilterCount(benchmark::State& state) {
  const ScopeDescription& scope = seekerScope();
  QList<ScopeValue> values(scope.conditions.size());
  values[2] = {true, QStringLiteral("여"), QStringLiteral("_")};
  values[3] = {true, QStringLiteral("30"), QStringLiteral("45")};
  values[23] = {true, QStringLiteral("서울"), QStringLiteral("_")};
  const QString filter = scopeExpression(scope, values);
  dataFolder();
  for (auto _ : state) {
    dbf::Table seekers;
    xOpenILM(dataFolder(), seekers, false, false);
    seekers.setFilter(filter);
    benchmark::DoNotOptimize(seekers.visibleCount());
  }
}
BENCHMARK(BM_SeekerFilterCount)->Unit(benchmark::kMillisecond);

// kSheetRows rows of 38 cells; codes from first on.
QList<QStringList> sheetRows(int first) {
  QList<QStringList> rows;
  for (int n = first; n < first + kSheetRows; ++n) {
    QStringList cells(38);
    cells[0] = QString::number(n);
    cells[1] = QStringLiteral("2026-3-5");
    cells[2] = QStringLiteral("가져옴%1").arg(n);
    cells[7] = QStringLiteral("31세");
    cells[20] = QStringLiteral("대구 수성구");
    cells[22] = QStringLiteral("0531234567");
    rows.append(cells);
  }
  return rows;
}

void importSheet(benchmark::State& state, const QString& mode, bool newCodes) {
  dataFolder();
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);
  CodeOrder byCode(seekers, QStringLiteral("ILM01"));
  int next = kRows + 1;
  for (auto _ : state) {
    const QList<QStringList> rows = sheetRows(newCodes ? next : kRows / 2);
    next += kSheetRows;
    for (const QStringList& cells : rows) benchmark::DoNotOptimize(importLedgerRow(seekerImport(), seekers, mode, cells));
  }
  state.SetItemsProcessed(state.iterations() * kSheetRows);
}

void BM_ImportSkippingExisting(benchmark::State& state) { importSheet(state, QStringLiteral("skip"), false); }
void BM_ImportOverwriting(benchmark::State& state) { importSheet(state, QStringLiteral("over"), false); }
void BM_ImportAppending(benchmark::State& state) { importSheet(state, QStringLiteral("skip"), true); }
BENCHMARK(BM_ImportSkippingExisting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportOverwriting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAppending)->Unit(benchmark::kMillisecond);

}  // namespace
