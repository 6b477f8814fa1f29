// The caller lookup on full-size customer tables: 100,000 job seekers,
// 100,000 job offers and 100,000 companies. An unknown number runs every
// query to the end of its table; a known one stops at its first match.
#include "office/agency/job_agency_openers.h"
#include "office/agency/record_keys.h"
#include "callmark/calls/caller_lookup.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr int kRows = 100'000;

QString code(int number) { return QStringLiteral("%1").arg(number, 10); }

// Eight digits of a number that callers of the benchmark never dial.
QString digits(int seed, int n) { return QStringLiteral("%1").arg((n * 7919 + seed) % 90'000'000 + 10'000'000); }

void fill(const QString& path, const std::function<void(dbf::Table&, int)>& row) {
  dbf::Table table;
  table.setTableName(path);
  table.open();
  table.setFastMode(true);
  for (int n = 1; n <= kRows; ++n) {
    table.append();
    row(table, n);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

struct DataFolder {
  QTemporaryDir home;
  QString folder;
  dbf::Table seekers, offers, companies;
  std::unique_ptr<CallerLookup> lookup;

  DataFolder() {
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));
    folder = openerDataFolder();
    registerPlacementTables();
    for (const char* file : {"ILM.DBF", "ILY.DBF"})
      dbf::Table::create(folder + u'/' + QLatin1String(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table::create(folder + QStringLiteral("/SLC.DBF"),
                       fieldList({"SLM01 C40", "SLM04 C10", "SLM05 C10", "SLC06 C10", "SLM07 C10", "SLM12 C14",
                                  "SLM17 C10", "SLM21 C10", "SLM22 C40", "SLM23 C40", "SLM27 C20", "SLM31 C10",
                                  "SLM32 C40", "SLM33 C40", "SLM34 C14", "SLM39 C1", "SLM64 C20", "SLM65 C90",
                                  "SLM66 C70"}));
    fill(folder + QStringLiteral("/ILM.DBF"), [](dbf::Table& t, int n) {
      t.setText(u"ILM01", code(n));
      t.setText(u"ILM03", QStringLiteral("구직자%1").arg(n % 1000));
      t.setText(u"SLM55", QStringLiteral("구직자%1010%2031%3").arg(n % 1000).arg(digits(1, n)).arg(digits(2, n)));
    });
    fill(folder + QStringLiteral("/ILY.DBF"), [](dbf::Table& t, int n) {
      t.setText(u"ILY01", code(n));
      t.setText(u"ILY03", QStringLiteral("구인처%1").arg(n % 1000));
      t.setText(u"SLM55", QStringLiteral("구인처%1010%2031%3").arg(n % 1000).arg(digits(3, n)).arg(digits(4, n)));
    });
    fill(folder + QStringLiteral("/SLC.DBF"), [](dbf::Table& t, int n) {
      t.setText(u"SLM05", code(n));
      t.setText(u"SLM01", QStringLiteral("업체%1").arg(n));
      t.setText(u"SLM65", QStringLiteral("업체%102%2010%3").arg(n).arg(digits(5, n)).arg(digits(6, n)));
    });
    xOpenILM(folder, seekers, false, false);
    selectTag(seekers, QStringLiteral("SLM55"));
    xOpenILY(folder, offers, false, false);
    selectTag(offers, QStringLiteral("SLM55"));
    xOpenSLC(folder, companies, false, false);
    selectTag(companies, QStringLiteral("SLM65"));
    lookup = std::make_unique<CallerLookup>(seekers, offers, companies);
  }
};

DataFolder& data() {
  static const std::unique_ptr<DataFolder> made = std::make_unique<DataFolder>();
  return *made;
}

// Five queries, each to the end of its table.
void BM_LookupUnknownSeoulNumber(benchmark::State& state) {
  CallerLookup& lookup = *data().lookup;
  for (auto _ : state) benchmark::DoNotOptimize(lookup.LookupCaller(QStringLiteral("0299998888")));
}
BENCHMARK(BM_LookupUnknownSeoulNumber)->Unit(benchmark::kMillisecond);

// Three queries: a mobile number is searched whole once a table.
void BM_LookupUnknownMobileNumber(benchmark::State& state) {
  CallerLookup& lookup = *data().lookup;
  for (auto _ : state) benchmark::DoNotOptimize(lookup.LookupCaller(QStringLiteral("01099998888")));
}
BENCHMARK(BM_LookupUnknownMobileNumber)->Unit(benchmark::kMillisecond);

// A company: the queries of the seekers and offers run to their ends, the
// company's stops at its row.
void BM_LookupKnownCompany(benchmark::State& state) {
  CallerLookup& lookup = *data().lookup;
  const QString number = QStringLiteral("02") + digits(5, kRows / 2);
  for (auto _ : state) benchmark::DoNotOptimize(lookup.LookupCaller(number));
}
BENCHMARK(BM_LookupKnownCompany)->Unit(benchmark::kMillisecond);

// A job seeker found by the first query.
void BM_LookupKnownSeeker(benchmark::State& state) {
  CallerLookup& lookup = *data().lookup;
  const QString number = QStringLiteral("010") + digits(1, kRows / 2);
  for (auto _ : state) benchmark::DoNotOptimize(lookup.LookupCaller(number));
}
BENCHMARK(BM_LookupKnownSeeker)->Unit(benchmark::kMillisecond);

}  // namespace
