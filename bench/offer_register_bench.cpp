// The job-offer register over 100,000 offers: opening its grid (the row
// count and the first screenful), a new selection (a free mark drawn from
// every row), marking the rows of a condition, and the narrowing of a group
// action to the marked rows with the engine's count of them.
#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_model.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/records/register_selection.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;

struct DataFolder {
  QTemporaryDir home;
  QString folder;

  DataFolder() {
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));
    folder = openerDataFolder();
    registerPlacementTables();
    dbf::Table::create(folder + QStringLiteral("/ILY.DBF"), findTableLayout(u"ILY.DBF")->fields);
    dbf::Table offers;
    xOpenILY(folder, offers, false, false);
    offers.setFastMode(true);
    for (int n = 1; n <= kRows; ++n) {
      offers.append();
      offers.setText(u"ILY01", QStringLiteral("%1").arg(n, 10));
      offers.setText(u"ILY03", QStringLiteral("구인업체%1").arg(n));
      offers.setText(u"SLM04", n % 10 == 0 ? QStringLiteral("우수") : QStringLiteral("일반"));
      offers.commit();
      offers.unlockRecord();
    }
    offers.setFastMode(false);
  }

  void open(dbf::Table& offers) const {
    xOpenILY(folder, offers, false, false);
    offers.setOrder(offers.orderOf(u"ILY01"));
  }
};

DataFolder& data() {
  static const std::unique_ptr<DataFolder> made = std::make_unique<DataFolder>();
  return *made;
}

void BM_OpenGrid(benchmark::State& state) {
  DataFolder& d = data();
  dbf::Table offers;
  d.open(offers);
  for (auto _ : state) {
    dbf::TableModel model;
    model.setColumns({dbf::GridColumn(QStringLiteral("ILY01"), QStringLiteral("관리번호")),
                      dbf::GridColumn(QStringLiteral("ILY03"), QStringLiteral("구인자명"))});
    model.open(offers.folder(), offers.tableName(), offers.order());
    for (int row = model.rowCount() - 40; row < model.rowCount(); ++row)
      benchmark::DoNotOptimize(model.index(row, 1).data());
  }
}
BENCHMARK(BM_OpenGrid)->Unit(benchmark::kMillisecond);

void BM_NewSelection(benchmark::State& state) {
  DataFolder& d = data();
  dbf::Table offers;
  d.open(offers);
  RegisterSelection selection(QStringLiteral("SLM99"));
  for (auto _ : state) selection.startNew(offers);
}
BENCHMARK(BM_NewSelection)->Unit(benchmark::kMillisecond);

// 10,000 rows marked, each written under its lock.
void BM_MarkByConditions(benchmark::State& state) {
  DataFolder& d = data();
  dbf::Table offers;
  d.open(offers);
  RegisterSelection selection(QStringLiteral("SLM99"));
  for (auto _ : state) selection.markAll(offers, QStringLiteral("SLM04 = \"우수\""));
}
BENCHMARK(BM_MarkByConditions)->Unit(benchmark::kMillisecond);

// Three rows marked by hand after "전체자료", counted as a print counts them.
void BM_NarrowedCount(benchmark::State& state) {
  DataFolder& d = data();
  dbf::Table offers;
  d.open(offers);
  RegisterSelection selection(QStringLiteral("SLM99"));
  selection.startNew(offers);
  for (qint64 recNo : {10, 50'000, 99'999}) {
    offers.go(recNo);
    selection.toggle(offers);
  }
  for (auto _ : state)
    selection.runNarrowed(offers, [&] { benchmark::DoNotOptimize(offers.visibleCount()); });
}
BENCHMARK(BM_NarrowedCount)->Unit(benchmark::kMillisecond);

}  // namespace
