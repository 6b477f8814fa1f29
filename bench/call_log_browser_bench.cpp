// The call-log browser opened over a full archive: 200,000 calls in
// SLCID.DBF (the grid's limit) and a few in the current log SLCIDT.DBF,
// which the limit then leaves out. Opening counts both logs in their
// indexes and reads only the rows the grid shows and fits its columns to.
//
// Counters: rows shown, rows read from the logs, the memory the open
// browser holds (resident set growth, MiB) and the process's peak resident
// set (MiB; the archive's index is built before the first iteration).
#include "callmark/browser/call_log_browser.h"
#include "callmark/browser/call_log_browser_model.h"
#include "platform/dbf/table.h"
#include "placement/ledger/placement_table_layouts.h"
#include "foundation/tables/catalogue_open.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kArchiveCalls = 200'001;
constexpr int kCurrentCalls = 5;

double residentMiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> pages = statm.readAll().split(' ');
  return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void fill(const QString& path, int calls, const QString& keyPrefix) {
  dbf::Table log;
  log.setTableName(path);
  log.setExclusive(true);
  log.open();
  log.setFastMode(true);
  const QDate first(2010, 1, 1);
  for (int n = 0; n < calls; ++n) {
    log.append();
    log.setText(u"CIDDATE", first.addDays(n / 50).toString(QStringLiteral("yyyy.MM.dd")));
    log.setText(u"CIDTIME", QStringLiteral("%1:%2").arg(9 + n % 50 / 10, 2, 10, QChar(u'0')).arg(n % 10 * 5, 2, 10, QChar(u'0')));
    log.setText(u"CIDTELE", QStringLiteral("02  -%1-%2").arg(1000 + n % 9000).arg(2000 + n % 7000));
    log.setText(u"CIDDATA", QStringLiteral("02%1%2").arg(1000 + n % 9000).arg(2000 + n % 7000));
    log.setText(u"CIDSNUM", keyPrefix + QString::number(n));
    log.setText(u"CIDNAME", QStringLiteral("고객%1").arg(n % 3000));
  }
  log.close();
}

struct DataFolder {
  QTemporaryDir home;

  DataFolder() {
    qputenv("PLACEON_HOME", QFile::encodeName(home.path() + u'/'));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    registerPlacementTables();
    const QString folder = openerDataFolder();
    for (const char* file : {"SLCID.DBF", "SLCIDT.DBF"})
      dbf::Table::create(folder + u'/' + QLatin1String(file), findTableLayout(QString::fromLatin1(file))->fields);
    fill(folder + QStringLiteral("/SLCID.DBF"), kArchiveCalls, QStringLiteral("D"));
    fill(folder + QStringLiteral("/SLCIDT.DBF"), kCurrentCalls, QStringLiteral("T"));
    // The openers build the indexes once, as the first start would.
    dbf::Table log;
    xOpenSLCID(folder, log, false, false);
    xOpenSLCIDT(folder, log, false, false);
  }
};

QApplication& application() {
  static int argc = 1;
  static char name[] = "call_log_browser_bench";
  static char* argv[] = {name, nullptr};
  static DataFolder* data = new DataFolder;  // before the application: it sets the platform
  static QApplication app(argc, argv);
  (void)data;
  return app;
}

void BM_OpenBrowserOverAFullArchive(benchmark::State& state) {
  application();
  qint64 rows = 0;
  qint64 read = 0;
  QString lastSource;
  double held = 0;
  for (auto _ : state) {
    const double before = residentMiB();
    auto browser = std::make_unique<TFormSLCallerAll>();
    browser->show();
    held = residentMiB() - before;
    rows = browser->model()->rowCount();
    read = browser->model()->rowsRead();
    lastSource = browser->model()->source(int(rows) - 1);
    browser->close();
  }
  if (rows != CallLogBrowserModel::kMaxRows || lastSource != u"D") state.SkipWithError("the limit was not kept");
  state.counters["rows"] = double(rows);
  state.counters["rows read"] = double(read);
  state.counters["held MiB"] = held;
  state.counters["peak MiB"] = peakMiB();
}
BENCHMARK(BM_OpenBrowserOverAFullArchive)->Unit(benchmark::kMillisecond);

}  // namespace
