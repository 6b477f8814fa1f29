// Imports at full size, each as its screen runs it: a sheet of 50,000 rows
// into a bank book of 50,000 rows in every mode (sheet_import.h: the sheet
// is the book's own export, so "skip" and "over" find every row and "init"
// writes them all anew), each run on a fresh copy of the book; and through
// the import screen itself (TFormExcel2DBF, its boxes answered Yes), timed
// from the file chosen (the load that reads the sheet) to the closing box,
// the job-seekers ledger's own export of 100,000 seekers, every default
// column, into an empty ledger and, in every mode, into the full ledger it
// came from, and a layout-1 result sheet of 50,000 withdrawals into a month
// of 50,000 bills. The counters load_s and import_s split each screen run
// into the load and the import after the mode is chosen; cpu_s is the
// process's CPU time over both, every thread, import_cpu_s over the import
// alone.
#include "bench/bank_book_seed.h"
#include "cms/billing/billing_tables.h"
#include "cms/billing/results/billing_imports.h"
#include "cms/billing/results/result_import.h"
#include "cms/members/records/cms_member_tables.h"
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
#include "placement/imports/ledger_import.h"
#include "placement/imports/ledger_importers.h"
#include "placement/imports/placement_imports.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/code_order.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_writer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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
    case ImportTreatment::AsIs:
      if (field.width < 4) return QString::number(n % 10);
      return (QStringLiteral("값") + QString::number(n)).left(field.width - 2);
    case ImportTreatment::RightAligned: return QString::number(n % 10).rightJustified(field.width);
    case ImportTreatment::Ignored: return {};
  }
  return {};
}

// The ledger's own export, every default column, of a ledger of kSeekers
// seekers each of whose fields holds something.
struct SeekerSheet {
  SeekerSheet() {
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
      for (int n = 1; n <= kSeekers; ++n) {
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
    const RegisteredImport seekers = placementImports().value(0);
    path = folder.path() + QStringLiteral("/seekers.xlsx");
    QList<int> all;
    for (int i = 0; i < import.exportFields.size(); ++i) all.append(i);
    const QList<QStringList> rows = seekers.exportRows(original, {});
    columns = int(rows.value(0).size());
    sheet::writeXlsx(path, rows, {}, fieldKinds(import.exportFields, all));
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
