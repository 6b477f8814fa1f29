// Imports at full size, each as its screen runs it: a sheet of 50,000 rows
// into a bank book of 50,000 rows in every mode (sheet_import.h: the sheet
// is the book's own export, so "skip" and "over" find every row and "init"
// writes them all anew), each run on a fresh copy of the book; and through
// the import screen itself (TFormExcel2DBF, its boxes answered Yes), timed
// from the file chosen (the load that reads the sheet) to the closing box,
// the job-seekers ledger's own export of 100,000 seekers, every default
// column, every field as full as it holds, into an empty ledger and, in
// every mode, into the full ledger it came from; the same in mode 3 as the
// register runs it (its "엑셀을 붙여넣기" over its own open ledger, the file
// chosen in the file dialog); and a layout-1 result sheet of 50,000
// withdrawals into a month of 50,000 bills. The counters load_s and
// import_s split each screen run into the load and the import after the
// mode is chosen; cpu_s is the process's CPU time over both, every thread,
// import_cpu_s over the import alone. The largest round trip: 300,000 such
// seekers exported as the export screen writes them and brought back in
// mode 3, record for record, with the peak memory of each way.
// The windows stand on an offscreen display unless QT_QPA_PLATFORM names
// another (xcb under Xvfb: the progress drawn as on a desk).
#include "bench/bank_book_seed.h"
#include "cms/billing/billing_tables.h"
#include "cms/billing/results/billing_imports.h"
#include "cms/billing/results/result_import.h"
#include "cms/members/records/cms_member_tables.h"
#include "foundation/audit/audit_log.h"
#include "foundation/excel/excel_import.h"
#include "foundation/excel/export_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "foundation/widgets/message_boxes.h"
#include "organiser/exchange/organiser_imports.h"
#include "organiser/money_books/bank_exchange.h"
#include "office/agency/job_agency_openers.h"
#include "office/agency/shell_table_layouts.h"
#include "placement/imports/ledger_import.h"
#include "placement/imports/ledger_importers.h"
#include "placement/imports/placement_imports.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/code_order.h"
#include "placement/registers/seeker_register_screen.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_writer.h"
#include "platform/sheet/threaded_xlsx_writer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBookRows = 50'000;

const char* const kBookFiles[] = {"SLBANK.DBF", "SLBANK.SMT", "SLBANK.NSX"};

struct BankFixture {
  BankFixture() {
    qputenv("PLACEON_HOME", folder.path().toLocal8Bit());
    const QString original = folder.path() + QStringLiteral("/original");
    QDir().mkpath(original);
    seedBankBook(original + QStringLiteral("/SLBANK.DBF"), kBookRows, [](dbf::Table& table, int n) {
      table.setText(u"SLB02", QStringLiteral("입금%1").arg(n % 97));
      table.setText(u"SLB03", QStringLiteral("은행%1").arg(n % 10));
      table.setNumber(u"SLB11", 1000 + n);
      table.setNumber(u"SLB13", n);
    });
    dbf::Table table;
    xOpenSLBANK(original, table, true, false);
    QList<int> all;
    for (int i = 0; i < bankExchangeColumns().size(); ++i) all.append(i);
    sheetPath = folder.path() + QStringLiteral("/bank.xlsx");
    sheet::writeXlsx(sheetPath, tableExportRows(table, bankExchangeColumns(), all, {}, {}).rows, {},
                     fieldKinds(bankExchangeColumns(), all));
    table.close();
  }

  // The data folder with a fresh copy of the book, and no batch log.
  QString freshFolder() {
    const QString data = folder.path() + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    for (const char* file : kBookFiles)
      QFile::copy(folder.path() + QStringLiteral("/original/") + QLatin1String(file),
                  data + u'/' + QLatin1String(file));
    return data;
  }

  QTemporaryDir folder;
  QString sheetPath;
};

BankFixture& bankFixture() {
  static BankFixture made;
  return made;
}

void BM_BankSheetIntoFullBook(benchmark::State& state, const char* mode) {
  BankFixture& fixture = bankFixture();
  const ImportDialogue dialogue{[](const QString&) { return true; }, [](const QString&) {}};
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = fixture.freshFolder();
    state.ResumeTiming();
    dbf::Table book;
    xOpenSLBANK(data, book, true, false);
    book.setOrder(book.orderOf(u"SLB02"));
    TSLBankimport importer(book);
    const SheetImportResult result = runSheetImport(data, bankSheetImport(importer), sheetFileRows(fixture.sheetPath),
                                                    QString::fromLatin1(mode), dialogue);
    if (!result.ran || result.counts.rows != kBookRows) state.SkipWithError("the import did not run through");
  }
}

BENCHMARK_CAPTURE(BM_BankSheetIntoFullBook, skip, "skip")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BankSheetIntoFullBook, over, "over")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_BankSheetIntoFullBook, init, "init")->Unit(benchmark::kSecond)->Iterations(1);

constexpr int kSeekers = 100'000;

// A value of field for seeker n that the import keeps as it is.
QString seekerValue(const ImportColumn& column, const dbf::FieldDef& field, int n) {
  switch (column.treatment) {
    case ImportTreatment::Code: return QString::number(n);
    case ImportTreatment::Date:
      return QStringLiteral("20%1.%2.%3")
          .arg(10 + n % 15)
          .arg(1 + n % 12, 2, 10, QLatin1Char('0'))
          .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
    case ImportTreatment::Time: return QStringLiteral("%1:30").arg(8 + n % 12, 2, 10, QLatin1Char('0'));
    case ImportTreatment::Phone: return QStringLiteral("010-%1-%2").arg(1000 + n % 9000).arg(1000 + n / 10 % 9000);
    case ImportTreatment::Age: return QString::number(20 + n % 60);
    case ImportTreatment::AsIs: {
      if (field.width < 4) return QString::number(n % 10);
      // As full as the field holds: the seeker's number, then Hangul (two
      // bytes each) to its width.
      const QString number = QString::number(n);
      return number + QString(int(field.width - number.size()) / 2, u'한');
    }
    case ImportTreatment::RightAligned: return QString::number(n % 10).rightJustified(field.width);
    case ImportTreatment::Ignored: return {};
  }
  return {};
}

// A figure of /proc/self/status in bytes ("VmHWM:").
qint64 statusBytes(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name)) return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
  return -1;
}

// The peak resident memory from here on, in MiB, as peakSinceMiB() reads
// it: the kernel's peak is set back to what the process holds now.
void startPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}
double peakSinceMiB() { return double(statusBytes("VmHWM:")) / double(1 << 20); }

// The ledger's own export, every default column, of a ledger of count
// seekers each of whose fields holds something, written as the export
// screen writes it (the rows streamed to the writer's thread).
struct SeekerSheet {
  explicit SeekerSheet(int count = kSeekers) {
    qputenv("PLACEON_HOME", folder.path().toLocal8Bit());
    registerPlacementTables();
    const QString original = folder.path() + QStringLiteral("/original");
    QDir().mkpath(original);
    const LedgerImport& import = seekerImport();
    dbf::Table::create(original + QStringLiteral("/ILM.DBF"), findTableLayout(u"ILM.DBF")->fields);
    {
      dbf::Table ledger;
      xOpenILM(original, ledger, true, false);
      ledger.setFastMode(true);
      for (int n = 1; n <= count; ++n) {
        ledger.append();
        for (const QList<ImportColumn>* columns : {&import.columns, &import.exportOnlyColumns})
          for (const ImportColumn& column : *columns) {
            const int index = ledger.fieldIndex(column.field);
            if (index < 0) continue;
            const dbf::FieldDef& field = ledger.fields()[index];
            const QString value = seekerValue(column, field, n);
            if (column.field == import.codeField)
              ledger.setText(column.field, value.rightJustified(field.width));
            else
              ledger.setText(column.field, value);
          }
        import.writeKeys(ledger);
        ledger.commit();
        ledger.unlockRecord();
      }
      ledger.setFastMode(false);
    }
    path = folder.path() + QStringLiteral("/seekers.xlsx");
    QList<int> all;
    for (int i = 0; i < import.exportFields.size(); ++i) all.append(i);
    columns = int(all.size());
    dbf::Table ledger;
    xOpenILM(original, ledger, false, false);
    ledger.setOrder(ledger.orderOf(import.codeField));
    startPeak();
    QElapsedTimer timer;
    timer.start();
    sheet::ThreadedXlsxWriter writer(path, fieldKinds(import.exportFields, all));
    tableExportRows(ledger, import.exportFields, all, {}, {}, [&writer](QStringList row) { writer.addRow(std::move(row)); });
    writer.complete();
    exportSeconds = double(timer.nsecsElapsed()) / 1e9;
    exportPeakMiB = peakSinceMiB();
  }

  // The data folder with an empty ledger, or (full) a copy of the one the
  // sheet came from.
  QString freshFolder(bool full) {
    const QString data = folder.path() + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    if (!full) {
      dbf::Table::create(data + QStringLiteral("/ILM.DBF"), findTableLayout(u"ILM.DBF")->fields);
      return data;
    }
    for (const char* file : {"ILM.DBF", "ILM.NSX"})
      QFile::copy(folder.path() + QStringLiteral("/original/") + QLatin1String(file), data + u'/' + QLatin1String(file));
    return data;
  }

  QTemporaryDir folder;
  QString path;
  int columns = 0;
  double exportSeconds = 0;
  double exportPeakMiB = 0;
};

// The CPU time of the whole process, every thread, in seconds: on a shared
// machine it tells the work apart from the wait for a core.
double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Loads path into the import screen over import and runs it in mode, every
// box answered Yes, as the user would from choosing the file to the closing
// box; the load and the import are reported apart.
bool importThroughScreen(benchmark::State& state, const QString& dataFolder, const SheetImport& import,
                         const QString& path, const QString& mode) {
  ScriptedMessageBoxes boxes(true);
  TFormExcel2DBF screen;
  screen.DataFolder = dataFolder;
  screen.setImport(import);
  const double cpuBefore = processCpuSeconds();
  QElapsedTimer timer;
  timer.start();
  if (!screen.LoadFile(path)) return false;
  const double load = double(timer.nsecsElapsed()) / 1e9;
  const double cpuLoaded = processCpuSeconds();
  screen.SaveWithMode(mode);
  const double whole = double(timer.nsecsElapsed()) / 1e9;
  state.counters["load_s"] = load;
  state.counters["import_s"] = whole - load;
  state.counters["cpu_s"] = processCpuSeconds() - cpuBefore;
  state.counters["import_cpu_s"] = processCpuSeconds() - cpuLoaded;
  return !boxes.shown().isEmpty() && boxes.shown().last().message.contains(QStringLiteral("정상적으로"));
}

void BM_SeekerSheetThroughScreen(benchmark::State& state, const char* mode, bool full) {
  static SeekerSheet seekers;
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = seekers.freshFolder(full);
    state.ResumeTiming();
    dbf::Table ledger;
    xOpenILM(data, ledger, true, false);
    const CodeOrder byCode(ledger, QStringLiteral("ILM01"));
    TILMimport importer;
    importer.Table = &ledger;
    if (!importThroughScreen(state, data, ledgerSheetImport(importer.BatchName(), importer), seekers.path,
                             QString::fromLatin1(mode)))
      state.SkipWithError("the import did not run through");
  }
  state.counters["columns"] = seekers.columns;
}

BENCHMARK_CAPTURE(BM_SeekerSheetThroughScreen, empty, "skip", false)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SeekerSheetThroughScreen, full_skip, "skip", true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SeekerSheetThroughScreen, full_over, "over", true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SeekerSheetThroughScreen, full_init, "init", true)->Unit(benchmark::kSecond)->Iterations(1);

// Runs answer on the next modal window of type Window once ready says so.
template <typename Window>
void onModal(const std::function<bool(Window&)>& ready, const std::function<void(Window&)>& answer) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [poll, ready, answer] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window && window->isVisible() && ready(*window)) {
      answer(*window);
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(5, *poll);
  };
  QTimer::singleShot(0, *poll);
}

// The register's import over its own ledger, mode 3 as the user gives it.
void BM_SeekerSheetThroughRegister(benchmark::State& state) {
  static SeekerSheet seekers;
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = seekers.freshFolder(true);
    qputenv("PLACEON_HOME", data.toLocal8Bit());
    registerShellTables();
    dbf::Table::create(data + QStringLiteral("/SLEVENT.DBF"), auditLogLayout().fields);
    dbf::Table::create(data + QStringLiteral("/ILTABLE15.DBF"), findTableLayout(u"ILTABLE15.DBF")->fields);
    state.ResumeTiming();
    ScriptedMessageBoxes boxes(true);
    TFormIKSupRep screen;
    screen.resize(1280, 1000);
    screen.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    double cpuBefore = 0, cpuLoaded = 0, load = 0, whole = 0;
    onModal<QFileDialog>([](QFileDialog&) { return true; }, [&](QFileDialog& dialog) {
      dialog.selectFile(seekers.path);
      cpuBefore = processCpuSeconds();
      timer.start();
      static_cast<QDialog&>(dialog).accept();
    });
    onModal<QDialog>([](QDialog& d) { auto* s = dynamic_cast<TFormExcel2DBF*>(&d); return s && s->saveEnabled(); },
                     [&](QDialog& d) {
                       load = double(timer.nsecsElapsed()) / 1e9;
                       cpuLoaded = processCpuSeconds();
                       static_cast<TFormExcel2DBF&>(d).SaveWithMode(QStringLiteral("init"));
                       whole = double(timer.nsecsElapsed()) / 1e9;
                     });
    screen.importSheet();
    const double cpuEnd = processCpuSeconds();
    state.counters["load_s"] = load;
    state.counters["import_s"] = whole - load;
    state.counters["cpu_s"] = cpuEnd - cpuBefore;
    state.counters["import_cpu_s"] = cpuEnd - cpuLoaded;
    if (boxes.shown().isEmpty() || !boxes.shown().last().message.contains(QStringLiteral("정상적으로")))
      state.SkipWithError("the import did not run through");
    screen.close();
  }
}

BENCHMARK(BM_SeekerSheetThroughRegister)->Unit(benchmark::kSecond)->Iterations(1);

constexpr int kLargestExport = 300'000;

// A digest of every record of the seeker ledger in dataFolder, in code order.
QByteArray seekerRecords(const QString& dataFolder) {
  dbf::Table ledger;
  xOpenILM(dataFolder, ledger, false, false);
  ledger.setOrder(ledger.orderOf(seekerImport().codeField));
  QCryptographicHash hash(QCryptographicHash::Sha256);
  ledger.goTop();
  ledger.walk([&] {
    hash.addData(ledger.recordBytes());
    return true;
  });
  return hash.result();
}

// The largest register's own export at its largest size: kLargestExport
// seekers, every field full, exported as the export screen writes it and
// imported back through the import screen in mode 3 into the ledger it
// came from, which must come out record for record as it was. Peak
// memory: the resident peak of the export, and of the load and import.
void BM_LargestExportRoundTrip(benchmark::State& state) {
  static SeekerSheet seekers(kLargestExport);
  static const QByteArray before = seekerRecords(seekers.folder.path() + QStringLiteral("/original"));
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = seekers.freshFolder(true);
    state.ResumeTiming();
    startPeak();
    bool ran = false;
    {
      dbf::Table ledger;
      xOpenILM(data, ledger, true, false);
      const CodeOrder byCode(ledger, QStringLiteral("ILM01"));
      TILMimport importer;
      importer.Table = &ledger;
      ran = importThroughScreen(state, data, ledgerSheetImport(importer.BatchName(), importer), seekers.path,
                                QStringLiteral("init"));
    }
    state.counters["import_peak_mib"] = peakSinceMiB();
    if (!ran) state.SkipWithError("the import did not run through");
    else if (seekerRecords(data) != before) state.SkipWithError("the ledger did not come back as it was");
  }
  state.counters["export_s"] = seekers.exportSeconds;
  state.counters["export_peak_mib"] = seekers.exportPeakMiB;
  state.counters["sheet_mib"] = double(QFileInfo(seekers.path).size()) / double(1 << 20);
}

BENCHMARK(BM_LargestExportRoundTrip)->Unit(benchmark::kSecond)->Iterations(1);

constexpr int kWithdrawals = 50'000;

// A month of kWithdrawals bills of as many members, each owed 30,000 won,
// and the bank's layout-1 sheet of their withdrawals.
struct ResultSheet {
  ResultSheet() {
    qputenv("PLACEON_HOME", folder.path().toLocal8Bit());
    registerCmsMemberTables();
    registerCmsBillingTables();
    const QString original = folder.path() + QStringLiteral("/original");
    QDir().mkpath(original);
    for (const char* file : {"SLCMS.DBF", "SLCMSP.DBF"})
      dbf::Table::create(original + u'/' + QLatin1String(file), findTableLayout(QString::fromLatin1(file))->fields);
    dbf::Table members, bills;
    xOpenSLCMS(original, members, true, false);
    xOpenBillM(original, bills, true, false, QStringLiteral("201403"));
    members.setFastMode(true);
    bills.setFastMode(true);
    QList<QStringList> rows{{QStringLiteral("납부자번호"), QStringLiteral("납입액"), QStringLiteral("고객명")}};
    for (int n = 1; n <= kWithdrawals; ++n) {
      const QString customer = QString::number(n).rightJustified(10);
      const QString payer = QString::number(n).rightJustified(11, u'0');
      members.append();
      members.setText(u"SLCMS01", customer);
      members.setText(u"SLCMS02", payer);
      members.setText(u"SLCMS21", QStringLiteral("11"));
      members.commit();
      members.unlockRecord();
      bills.append();
      for (const auto& [field, value] : {std::pair{u"BCMS01", customer}, std::pair{u"BCMS02", payer},
                                         std::pair{u"BCMS23", QStringLiteral("000001")},
                                         std::pair{u"BCMS21", QStringLiteral("10")},
                                         std::pair{u"BCMS07", QStringLiteral("30000")},
                                         std::pair{u"BCMS96", QStringLiteral("30000")}})
        bills.setText(field, value);
      bills.commit();
      bills.unlockRecord();
      rows.append({QString::number(n), QStringLiteral("30000"), QStringLiteral("회원%1").arg(n)});
    }
    members.close();
    bills.close();
    path = folder.path() + QStringLiteral("/results.xlsx");
    sheet::writeXlsx(path, rows);
  }

  QString freshFolder() {
    const QString data = folder.path() + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data + QStringLiteral("/BILL"));
    const QString original = folder.path() + QStringLiteral("/original/");
    for (const QString& file : QDir(original).entryList(QDir::Files)) QFile::copy(original + file, data + u'/' + file);
    for (const QString& file : QDir(original + QStringLiteral("BILL")).entryList(QDir::Files))
      QFile::copy(original + QStringLiteral("BILL/") + file, data + QStringLiteral("/BILL/") + file);
    return data;
  }

  QTemporaryDir folder;
  QString path;
};

void BM_ResultSheetLayout1ThroughScreen(benchmark::State& state) {
  static ResultSheet sheet;
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = sheet.freshFolder();
    state.ResumeTiming();
    TSLCashBILLimport importer;
    importer.Layout = QStringLiteral("1");
    importer.Month = QStringLiteral("2014.03");
    importer.Open(data);
    const bool ran = importThroughScreen(state, data, resultSheetImport(importer), sheet.path, QStringLiteral("skip"));
    importer.Close();
    if (!ran) state.SkipWithError("the import did not run through");
  }
}

BENCHMARK(BM_ResultSheetLayout1ThroughScreen)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
