// The call statistics of one year counted in an archive call log of
// 200,000 rows: spread over four years (the count seeks its year and walks
// only that year's 50,000 rows) and all in the counted year.
#include "callmark/calls/call_statistics.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRows = 200'000;

// An archive of kRows calls, day after day from the first day of firstYear
// over years years, with numbers that now and then repeat one after another.
struct Archive {
  QTemporaryDir home;
  dbf::Table log;

  Archive(int firstYear, int years) {
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));
    const QString folder = openerDataFolder();
    registerPlacementTables();
    dbf::Table::create(folder + QStringLiteral("/SLCID.DBF"), findTableLayout(u"SLCID.DBF")->fields);
    xOpenSLCID(folder, log, false, false);
    log.setFastMode(true);
    const QDate first(firstYear, 1, 1);
    const qint64 days = first.daysTo(first.addYears(years));
    for (int n = 0; n < kRows; ++n) {
      log.append();
      log.setText(u"CIDDATE", first.addDays(n * days / kRows).toString(QStringLiteral("yyyy.MM.dd")));
      log.setText(u"CIDTIME", QStringLiteral("%1:%2").arg(9 + n % 9, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0')));
      log.setText(u"CIDTELE", QStringLiteral("0317%1").arg(n % 7 == 0 ? n - 1 : n, 6, 10, QLatin1Char('0')));
      log.commit();
      log.unlockRecord();
    }
    log.setFastMode(false);
  }
};

void count(benchmark::State& state, Archive& archive, int year) {
  int total = 0;
  for (auto _ : state) total = CountCallsOfYear(archive.log, year, [](qint64) { return false; }).yearTotal();
  state.counters["calls"] = total;
}

void BM_CountOneYearOfFour(benchmark::State& state) {
  static Archive archive(2022, 4);
  count(state, archive, 2024);
}
BENCHMARK(BM_CountOneYearOfFour)->Unit(benchmark::kMillisecond);

void BM_CountAYearOfAllRows(benchmark::State& state) {
  static Archive archive(2024, 1);
  count(state, archive, 2024);
}
BENCHMARK(BM_CountAYearOfAllRows)->Unit(benchmark::kMillisecond);

}  // namespace
