// Placements on a table of 100,000 rows, one offer's and one seeker's 20
// placements spread through it: showing them as the two lists do (filter,
// last row, count), proposing the next number, saving a new placement
// with the write-back to its offer, and the register's showing (its first
// state, a quarter of the rows) and quick find without a match.
#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/placements/placement_keys.h"
#include "placement/placements/placement_records.h"
#include "placement/records/row_numbers.h"
#include "placement/registers/placement_register_rows.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 100'000;
const QString kOffer = QStringLiteral("      4242");
const QString kSeeker = QStringLiteral("      7777");

QString code(int n) { return QString::number(n).rightJustified(10); }

// A data folder holding ILS.DBF with kRows rows and ILY.DBF with the offers,
// and their indexes, built once.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerPlacementTables();
    for (const char* file : {"ILS.DBF", "ILY.DBF"})
      dbf::Table::create(dir->path() + u'/' + QString::fromLatin1(file),
                         findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table table;
    table.setTableName(dir->path() + QStringLiteral("/ILS.DBF"));
    table.open();
    table.setFastMode(true);
    for (int row = 1; row <= kRows; ++row) {
      table.append();
      table.setText(u"ILS01", code(row));
      table.setText(u"ILS11", row % 5000 == 0 ? kOffer : code(row % 3000));
      table.setText(u"ILS12", QStringLiteral("구인업체 %1").arg(row));
      table.setText(u"ILSA1", QStringLiteral("구직자"));
      table.setText(u"ILS48", row % 4 == 0 ? QStringLiteral("면접") : QStringLiteral("취업"));
      table.setText(u"ILSA2", row % 5000 == 2500 ? kSeeker : code(row % 9000));
      writePlacementKeys(table);
      table.commit();
      table.unlockRecord();
    }
    table.close();
    table.setTableName(dir->path() + QStringLiteral("/ILY.DBF"));
    table.open();
    for (int row = 1; row <= 5000; ++row) {
      table.append();
      table.setText(u"ILY01", code(row));
      table.setText(u"ILY03", QStringLiteral("구인업체 %1").arg(row));
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.close();
    dbf::Table indexed;
    xOpenILS(dir->path(), indexed, false, false);  // builds the tags
    xOpenILY(dir->path(), indexed, false, false);
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

// As a list shows its owner's placements: a cursor of its own, nothing read
// before.
void showPlacements(benchmark::State& state, const QString& filter) {
  dataFolder();
  for (auto _ : state) {
    dbf::Table placements;
    xOpenILS(dataFolder(), placements, true, false);
    placements.setFilter(filter);
    placements.goBottom();
    benchmark::DoNotOptimize(placements.visibleCount());
  }
}

void BM_ShowOfferPlacements(benchmark::State& state) { showPlacements(state, offerPlacementsFilter(kOffer)); }
BENCHMARK(BM_ShowOfferPlacements)->Unit(benchmark::kMillisecond);

void BM_ShowSeekerPlacements(benchmark::State& state) { showPlacements(state, seekerPlacementsFilter(kSeeker)); }
BENCHMARK(BM_ShowSeekerPlacements)->Unit(benchmark::kMillisecond);

void BM_NextPlacementCode(benchmark::State& state) {
  dbf::Table placements;
  xOpenILS(dataFolder(), placements, false, false);
  for (auto _ : state) benchmark::DoNotOptimize(proposeRowNumber(placements, QStringLiteral("ILS01")));
}
BENCHMARK(BM_NextPlacementCode)->Unit(benchmark::kMicrosecond);

// The editor's save: the placement under the table lock, then the offer.
void BM_SaveNewPlacement(benchmark::State& state) {
  dbf::Table placements;
  dbf::Table offers;
  xOpenILS(dataFolder(), placements, false, false);
  xOpenILY(dataFolder(), offers, false, false);
  PlacementEntry entry;
  entry.fields = {{"ILS11", code(42)},
                  {"ILS12", QStringLiteral("구인업체 42")},
                  {"ILS32", QStringLiteral("서울 중구")},
                  {"ILS34", QStringLiteral("02 -123-4567")}};
  entry.candidates[0] = {QStringLiteral("구직자"), kSeeker, QStringLiteral("면접"), QStringLiteral("진행")};
  for (auto _ : state) {
    entry.number = proposeRowNumber(placements, QStringLiteral("ILS01")).number;
    writePlacementEntry(placements, entry, {});
    writeBackToOffer(offers, code(42), entry.fields);
  }
}
BENCHMARK(BM_SaveNewPlacement)->Unit(benchmark::kMicrosecond);

// The register's showing: the table in its stored order, filtered to the
// first state, on its last row, with the count of its rows.
void BM_OpenRegisterOnAState(benchmark::State& state) {
  dataFolder();
  const QString filter = placementStateFilter(xPadRight(QStringLiteral("면접"), 18));
  for (auto _ : state) {
    dbf::Table placements;
    xOpenILS(dataFolder(), placements, false, false);
    placements.setOrder(1);
    placements.setFilter(filter);
    placements.goBottom();
    benchmark::DoNotOptimize(placements.visibleCount());
  }
}
BENCHMARK(BM_OpenRegisterOnAState)->Unit(benchmark::kMillisecond);

// A quick find that no row meets: one scan of every row from the top.
void BM_RegisterFindWithoutMatch(benchmark::State& state) {
  dbf::Table placements;
  xOpenILS(dataFolder(), placements, false, false);
  placements.setOrder(1);
  placements.goBottom();
  for (auto _ : state) benchmark::DoNotOptimize(findPlacement(placements, QStringLiteral("없는업체"), false));
}
BENCHMARK(BM_RegisterFindWithoutMatch)->Unit(benchmark::kMillisecond);

}  // namespace
