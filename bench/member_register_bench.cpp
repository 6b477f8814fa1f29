// The CMS member register over 100,000 members, 40,000 of them on the
// auto-transfer tab in all its states: the tab's load without a window
// (the state counts and the first 5,000 rows) and the whole show of the
// register, which rebuilds the two history indexes and fills tab 1.
#include "cms/members/records/cms_member_tables.h"
#include "cms/members/register/member_register_screen.h"
#include "cms/members/register/register_tabs.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMembers = 100'000;

QString dataFolder() {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerCmsMemberTables();
    const QString path = dir->path();
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF", "SLCMSH.DBF"})
      dbf::Table::create(path + u'/' + QString::fromLatin1(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table members;
    xOpenSLCMS(path, members, false, false);
    members.setFastMode(true);
    const char* const cashStates[] = {"11", "11", "11", "12", "13", "N1", "N2", "U1", "D2", "11"};
    for (int n = 1; n <= kMembers; ++n) {
      const int method = n % 5 < 2 ? 1 : n % 5;  // 40% auto-transfer, 20% each other
      members.append();
      members.setText(u"SLCMS01", xPadLeft(QString::number(n), 10));
      members.setText(u"SLCMS02", QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')));
      members.setText(u"SLCMS03", QStringLiteral("회원%1").arg(n));
      members.setNumber(u"SLCMS07", 30000);
      members.setText(u"SLCMS32", n % 7 ? u"2099.12" : u"2001.01");
      members.setText(u"SLCMS51", QString::number(method));
      members.setText(u"SLCMS21", method == 1 ? QString::fromLatin1(cashStates[n % 10]) : QString());
      members.setText(u"SLCMS43", u"12345678901234");
      members.setText(u"SLCMS91", QStringLiteral("U%1").arg(n));
    }
    members.setFastMode(false);
    return dir;
  }();
  return folder->path();
}

void BM_LoadCashTab(benchmark::State& state) {
  const QString folder = dataFolder();
  for (auto _ : state) {
    dbf::Table members;
    xOpenSLCMS(folder, members, false, false);
    const RegisterLoad load = loadRegisterTab(members, 0, 5);
    benchmark::DoNotOptimize(load.rows.size());
    state.counters["all"] = load.counts[0];
    state.counters["approved"] = load.counts[5];
    state.counters["unsent"] = load.counts[3];
  }
}

void BM_ShowRegister(benchmark::State& state) {
  dataFolder();
  TFormSLCashGuestRep reg;
  for (auto _ : state) {
    reg.show();
    benchmark::DoNotOptimize(reg.grid(0)->rowCount());
    state.PauseTiming();
    reg.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = reg.grid(0)->rowCount();
}

BENCHMARK(BM_LoadCashTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowRegister)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The register is a window: the benchmarks run in an application without a
// display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
