// The duplicate checks of a new job offer on a ledger of 100,000 offers:
// the name sought in the name order, and a telephone found in the name and
// telephone key of every live offer (the Enter of a telephone edit).
#include "office/agency/job_agency_openers.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/offers/offer_duplicates.h"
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
      const QString name = QStringLiteral("구인업체%1").arg(n);
      const QString phone = QStringLiteral("010%1").arg(n, 8, 10, QLatin1Char('0'));
      offers.append();
      offers.setText(u"ILY01", QStringLiteral("%1").arg(n, 10));
      offers.setText(u"ILY03", name);
      offers.setText(u"SLM55", name + phone);
      offers.commit();
      offers.unlockRecord();
    }
    offers.setFastMode(false);
  }
};

DataFolder& data() {
  static const std::unique_ptr<DataFolder> made = std::make_unique<DataFolder>();
  return *made;
}

void BM_NameTaken(benchmark::State& state) {
  DataFolder& d = data();
  for (auto _ : state) benchmark::DoNotOptimize(offerNameTaken(d.folder, QStringLiteral("구인업체77777")));
}
BENCHMARK(BM_NameTaken)->Unit(benchmark::kMillisecond);

void BM_PhoneMatches(benchmark::State& state) {
  DataFolder& d = data();
  for (auto _ : state) benchmark::DoNotOptimize(offerPhoneMatches(d.folder, QStringLiteral("010-0007-7777")));
}
BENCHMARK(BM_PhoneMatches)->Unit(benchmark::kMillisecond);

}  // namespace
