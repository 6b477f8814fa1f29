// The consultation history on a table of 100,000 rows, one owner's 20 rows
// spread through it: showing the owner's rows as the list does (filter,
// last row, count, position), proposing the next number, checking a
// number, and saving a new consultation.
#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "placement/history/history_records.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;
const QString kOwner = QStringLiteral("M      4242");

// A data folder holding ILH.DBF with kRows rows and its index, built once.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerPlacementTables();
    dbf::Table::create(dir->path() + QStringLiteral("/ILH.DBF"), findTableLayout(u"ILH.DBF")->fields);
    dbf::Table table;
    table.setTableName(dir->path() + QStringLiteral("/ILH.DBF"));
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      table.append();
      table.setText(u"ILH01", QString::number(row).rightJustified(kHistoryNumberWidth));
      table.setText(u"ILH02", row % 5000 == 0 ? kOwner : QStringLiteral("M%1").arg(row % 3000, 10));
      table.setText(u"ILH03", QStringLiteral("2024.03.05"));
      table.setText(u"ILH05", QStringLiteral("김상담"));
      table.setText(u"ILH21", QStringLiteral("상담 내용 %1").arg(row));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.close();
    dbf::Table indexed;
    xOpenILH(dir->path(), indexed, false, false);  // builds the tags
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

// As the list shows an owner: a cursor of its own, nothing read before.
void BM_ShowOwnerHistory(benchmark::State& state) {
  dataFolder();
  for (auto _ : state) {
    dbf::Table history;
    xOpenILH(dataFolder(), history, true, false);
    history.setFilter(ownerHistoryFilter(kOwner));
    history.goBottom();
    benchmark::DoNotOptimize(history.visibleCount());
    benchmark::DoNotOptimize(history.position());
  }
}
BENCHMARK(BM_ShowOwnerHistory)->Unit(benchmark::kMillisecond);

void BM_NextHistoryCode(benchmark::State& state) {
  dbf::Table history;
  xOpenILH(dataFolder(), history, false, false);
  for (auto _ : state) benchmark::DoNotOptimize(proposeHistoryNumber(history));
}
BENCHMARK(BM_NextHistoryCode)->Unit(benchmark::kMicrosecond);

void BM_NumberTaken(benchmark::State& state) {
  dbf::Table history;
  xOpenILH(dataFolder(), history, false, false);
  for (auto _ : state) benchmark::DoNotOptimize(seekHistoryNumber(history, QStringLiteral("     54321")));
}
BENCHMARK(BM_NumberTaken)->Unit(benchmark::kMicrosecond);

void BM_SaveNewConsultation(benchmark::State& state) {
  dbf::Table history;
  xOpenILH(dataFolder(), history, false, false);
  const HistoryEntry entry{{}, QStringLiteral("2024.03.05"), QStringLiteral("10:30"), QStringLiteral("김상담"),
                           QStringLiteral("전화"), QStringLiteral("취업"), {QStringLiteral("새 상담"), {}, {}}};
  for (auto _ : state) {
    HistoryEntry next = entry;
    next.number = proposeHistoryNumber(history).number;
    writeHistoryEntry(history, next, kOwner, {});
  }
}
BENCHMARK(BM_SaveNewConsultation)->Unit(benchmark::kMicrosecond);

}  // namespace
