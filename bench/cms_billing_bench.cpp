// CheckMonth over 10,000 CMS members (2,500 of each collection method),
// each with last month's bill: the first build of the month (every regular
// bill appended) and a build again over the built month, as each show of
// the collection screen runs it.
#include "cms/billing/billing_tables.h"
#include "cms/billing/bills/bill_month.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Times CheckMonth on one seeded temporary folder that both benchmarks share. dataFolder() fills
// it on first use and context() hands its path, with a fixed day, to CheckMonth. The first
// benchmark deletes the month's files before each pass, while the second leaves them in place, so
// the two differ only in what CheckMonth finds on disk.
constexpr int kMembers = 10'000;
const QDate kToday(2014, 3, 15);
const QString kMonth = QStringLiteral("2014.03");

QString customer(int n) { return xPadLeft(QString::number(n), 10); }

// The data folder with the members, an empty batch table and last month's
// bills; this month's file is removed before each first build.
QString dataFolder() {
  // The lambda runs once, on the first call, and the static pointer keeps the directory until the
  // process exits; later calls only return its path.
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerCmsMemberTables();
    registerCmsBillingTables();
    const QString path = dir->path();
    for (const char* file : {"SLCMS.DBF", "SLCMSB.DBF"})
      dbf::Table::create(path + u'/' + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table members, previous;
    xOpenSLCMS(path, members, false, false);
    xOpenBillM(path, previous, false, false, QStringLiteral("201402"));
    members.setFastMode(true);
    previous.setFastMode(true);
    const char* const accounts[] = {"SLCMS21", "SLCMS61", "SLCMS71", "SLCMS81"};
    for (int n = 1; n <= kMembers; ++n) {
      // The remainder picks both the method and its account field: n = 10 gives method 2, so
      // SLCMS51 is "3" and SLCMS71 is the field filled. 10,000 members split evenly, 2,500 to
      // each.
      const int method = n % 4;
      members.append();
      members.setText(u"SLCMS01", customer(n));
      members.setText(u"SLCMS02", QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')));
      members.setText(u"SLCMS06", u"10");
      members.setNumber(u"SLCMS07", 30000);
      members.setText(u"SLCMS31", u"2013.01");
      members.setText(u"SLCMS32", u"2099.12");
      members.setText(u"SLCMS51", QString::number(method + 1));
      members.setText(QString::fromLatin1(accounts[method]), method == 0 ? u"11" : u"1");
      members.setText(u"SLCMS91", QStringLiteral("U%1").arg(n));
      previous.append();
      // The same padded string as in SLCMS01, so bill and member carry equal keys.
      previous.setText(u"BCMS01", customer(n));
      // Every tenth bill differs: n = 10 gets "15" here and 0 in BCMS98, while n = 11 gets "11"
      // and 30000.
      previous.setText(u"BCMS21", n % 10 == 0 ? u"15" : u"11");
      previous.setText(u"BCMS51", QString::number(method + 1));
      previous.setNumber(u"BCMS96", 30000);
      previous.setNumber(u"BCMS98", n % 10 == 0 ? 0 : 30000);
    }
    members.setFastMode(false);
    previous.setFastMode(false);
    return dir;
  }();
  return folder->path();
}

const BillBuildContext& context() {
  static const BillBuildContext c{dataFolder(), kToday, QStringLiteral("1"), QStringLiteral("1")};
  return c;
}

void BM_CheckMonthFirstBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The table and its index go together, so no pass starts with an index left from the one
    // before. The first dataFolder() call also falls in this pause, which keeps the seeding out of
    // the timing.
    for (const char* name : {"M201403.DBF", "M201403.NSX"}) QFile::remove(dataFolder() + "/BILL/" + name);
    state.ResumeTiming();
    benchmark::DoNotOptimize(CheckMonth(context(), kMonth));
  }
}
BENCHMARK(BM_CheckMonthFirstBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckMonthAgain(benchmark::State& state) {
  // Builds the month before the timed loop, so the result holds even when this benchmark runs
  // alone.
  CheckMonth(context(), kMonth);
  for (auto _ : state) benchmark::DoNotOptimize(CheckMonth(context(), kMonth));
}
BENCHMARK(BM_CheckMonthAgain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
