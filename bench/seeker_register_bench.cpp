// The job-seeker register over 100,000 seekers (or --rows=N): opening it
// (the tables, the state list, the first state's filter and its count, the
// first screen of the grid), a quick find that matches no row, and the age
// recount of every seeker (each pass on another day, so every age is
// rewritten). At a million rows: --rows=1000000
// --benchmark_filter='Open|QuickFind'.
#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "foundation/audit/audit_log.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/registers/seeker_age_recount.h"
#include "placement/registers/seeker_quick_find.h"
#include "placement/registers/seeker_register_screen.h"
#include "foundation/tables/table_layouts.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int rows = 100'000;
const char* const kStates[] = {"대기", "면접중", "완료", "보류"};

void fillTable(const QString& path, int rows, const std::function<void(dbf::Table&, int)>& fill) {
  dbf::Table table;
  table.setTableName(path);
  table.open();
  table.setFastMode(true);
  for (int row = 1; row <= rows; ++row) {
    table.append();
    fill(table, row);
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

// The program folder (which is the data folder) with ILM.DBF of rows
// seekers and its index, the state table and the audit log.
const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    qputenv("PLACEON_HOME", QFile::encodeName(dir->path()));
    registerShellTables();
    registerPlacementTables();
    const QString path = dir->path() + u'/';
    dbf::Table::create(path + QStringLiteral("SLEVENT.DBF"), auditLogLayout().fields);
    dbf::Table::create(path + QStringLiteral("ILTABLE15.DBF"), findTableLayout(u"ILTABLE15.DBF")->fields);
    fillTable(path + QStringLiteral("ILTABLE15.DBF"), 4, [](dbf::Table& t, int row) {
      t.setText(u"SEQ", QString::number(row).rightJustified(3));
      t.setText(u"DATA", QString::fromUtf8(kStates[row - 1]));
      t.setText(u"COLOR", QString::number(row == 1 ? 0x00FFCC : 0xFFFFFF));
    });
    dbf::Table::create(path + QStringLiteral("ILM.DBF"), findTableLayout(u"ILM.DBF")->fields);
    fillTable(path + QStringLiteral("ILM.DBF"), rows, [](dbf::Table& t, int row) {
      t.setText(u"ILM01", QString::number(row).rightJustified(10));
      t.setText(u"ILM02", QStringLiteral("2024.03.05"));
      t.setText(u"ILM03", QStringLiteral("홍길동%1").arg(row));
      t.setText(u"ILM04", QStringLiteral("%1.%2.%3")
                              .arg(1950 + row % 50)
                              .arg(row % 12 + 1, 2, 10, QChar(u'0'))
                              .arg(row % 28 + 1, 2, 10, QChar(u'0')));
      t.setText(u"ILM14", QStringLiteral("010-%1-%2").arg(row % 9000 + 1000).arg(row % 10000, 4, 10, QChar(u'0')));
      t.setText(u"ILM44", QString::fromUtf8(kStates[row % 4]));
      t.setText(u"SLM55", QStringLiteral("홍길동%1010%2").arg(row).arg(row % 10000, 4, 10, QChar(u'0')));
    });
    dbf::Table indexed;
    xOpenILM(dir->path(), indexed, false, false);  // builds the tags
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

void BM_OpenRegister(benchmark::State& state) {
  dataFolder();
  TFormIKSupRep screen;
  for (auto _ : state) {
    screen.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(screen.grid()->model()->rowCount());
    state.PauseTiming();
    screen.close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_QuickFindWithoutMatch(benchmark::State& state) {
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);
  seekers.setFilter(QStringLiteral("ILM44 = \"대기\""));
  // Another text each time: what one find learnt of the rows does not
  // serve the next.
  int tries = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(findSeeker(seekers, QStringLiteral("nobody-here-%1").arg(++tries), true));
}

void BM_AgeRecount(benchmark::State& state) {
  dbf::Table seekers;
  xOpenILM(dataFolder(), seekers, false, false);
  QDate today(2025, 1, 1);
  for (auto _ : state) {
    today = today.addYears(1);
    const AgeRecountOutcome outcome = recountSeekerAges(seekers, today, {});
    if (outcome.rewritten == 0) state.SkipWithError("nothing rewritten");
  }
}

BENCHMARK(BM_OpenRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickFindWithoutMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgeRecount)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The register is a window: the benchmarks run in an application without a
// display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (QByteArrayView(argv[i]).startsWith("--rows=")) rows = QByteArray(argv[i] + 7).toInt();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
