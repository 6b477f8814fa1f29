// The call window's grid and the spool's drain on a large call log.
//
//   LoadTheCallGrid/N: a log of N calls, each with its memo; the grid loaded
//     (its newest 9,000 calls, read by record number in runs) and its columns
//     sized, as a start, a restore and every reload do. The "reads" counter
//     is the read calls each load makes: on a network share each is a round
//     trip.
//   DrainTheSpool/N: N calls kept while the data folder was away (an hour
//     of an outage at one call a second is 3,600) written into the log
//     slice by slice, as the call window does once the folder is back.
//
// The figures to meet: a load well under a second at 100,000 calls; a
// drain of 3,600 calls well within 30 seconds.
#include "bench/spooled_calls.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/call_spool.h"
#include "callmark/window/call_grid_columns.h"
#include "callmark/window/call_grid_model.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The widgets need an application; the benchmarks run without a display.
void needApplication() {
  static int argc = 1;
  static char name[] = "call_grid_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(argc, argv);
}

qint64 readCalls() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : io.readAll().split('\n'))
    if (line.startsWith("syscr:")) return line.mid(6).trimmed().toLongLong();
  return 0;
}

// A data folder whose call log holds calls rows, in time order.
struct CallLogFolder {
  QTemporaryDir folder;

  explicit CallLogFolder(int calls) {
    const QString path = folder.path() + QStringLiteral("/SLCIDT.DBF");
    dbf::Table::create(path, findTableLayout(u"SLCIDT.DBF")->fields);
    dbf::Table log;
    log.setTableName(path);
    log.setExclusive(true);
    log.open();
    log.setFastMode(true);
    for (int n = 0; n < calls; ++n) {
      log.append();
      log.setText(u"CIDDATE", QDate(2020, 1, 1).addDays(n / 500).toString(QStringLiteral("yyyy.MM.dd")));
      log.setText(u"CIDTIME", QStringLiteral("%1:%2").arg(n / 60 % 24, 2, 10, QChar(u'0')).arg(n % 60, 2, 10, QChar(u'0')));
      log.setText(u"CIDTELE", QStringLiteral("031 -777-%1").arg(n % 10'000, 4, 10, QChar(u'0')));
      log.setText(u"CIDNAME", QStringLiteral("김구직"));
      log.setText(u"CIDSNUM", QString::number(n));
      log.setText(u"CIDMEMO", QStringLiteral(" 고 객 명: 김구직\r\n 관리번호 : 7"));
      log.setText(u"CIDSTAT", QStringLiteral("T"));
    }
    log.close();
    dbf::Table opened;  // builds the index, as the opener does
    xOpenSLCIDT(folder.path(), opened, false, false);
  }
};

void LoadTheCallGrid(benchmark::State& state) {
  needApplication();
  const CallLogFolder data(int(state.range(0)));
  CallGridModel model;
  QTableView view;
  view.setModel(&model);
  dbf::Table log;
  log.setTableName(data.folder.path() + QStringLiteral("/SLCIDT.DBF"));
  log.open();
  qint64 reads = 0;
  for (auto _ : state) {
    const qint64 before = readCalls();
    model.setRows(readNewestRows(log));
    fitCallGridColumns(view, model);
    reads = readCalls() - before;
  }
  state.counters["rows"] = double(model.rowCount());
  state.counters["reads"] = double(reads);
}
BENCHMARK(LoadTheCallGrid)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void DrainTheSpool(benchmark::State& state) {
  const CallLogFolder data(0);
  dbf::Table log;
  xOpenSLCIDT(data.folder.path(), log, true, false);
  QTemporaryDir home;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CallSpool spool(home.path() + QStringLiteral("/CIDSPOOL%1").arg(round++));
    CallRecorder recorder(log, {});
    recorder.setSpool(&spool);
    spoolCalls(spool, QStringLiteral("d%1-").arg(round), int(state.range(0)));
    state.ResumeTiming();
    while (recorder.waitingCalls() > 0)
      if (!recorder.writeSpooled().isEmpty()) state.SkipWithError("a slice failed");
  }
}
BENCHMARK(DrainTheSpool)->Arg(3'600)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
