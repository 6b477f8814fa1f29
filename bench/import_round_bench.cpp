// Imports at full size, each as its screen runs it (sheet_import.h): a
// sheet of 50,000 rows into a bank book of 50,000 rows in every mode (the
// sheet is the book's own export, so "skip" and "over" find every row and
// "init" writes them all anew), each run on a fresh copy of the book; and
// a sheet of 100,000 job seekers into an empty ledger.
#include "foundation/excel/export_rows.h"
#include "foundation/excel/sheet_import.h"
#include "foundation/tables/table_catalogue.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "organiser/exchange/organiser_imports.h"
#include "organiser/money_books/bank_exchange.h"
#include "office/agency/job_agency_openers.h"
#include "organiser/organiser_tables.h"
#include "placement/imports/ledger_importers.h"
#include "placement/imports/placement_imports.h"
#include "placement/ledger/placement_table_layouts.h"
#include "placement/records/code_order.h"
#include "platform/dbf/table.h"
#include "platform/sheet/sheet_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBookRows = 50'000;

const char* const kBookFiles[] = {"SLBANK.DBF", "SLBANK.SMT", "SLBANK.NSX"};

struct BankFixture {
  BankFixture() {
    qputenv("PLACEON_HOME", folder.path().toLocal8Bit());
    registerOrganiserTables();
    const QString original = folder.path() + QStringLiteral("/original");
    QDir().mkpath(original);
    const QString path = original + QStringLiteral("/SLBANK.DBF");
    dbf::Table::create(path, findTableLayout(u"SLBANK.DBF")->fields);
    dbf::Table table;
    table.setTableName(path);
    table.setExclusive(true);
    table.open();
    table.createTags(findCatalogueRow(QStringLiteral("SLBANK.DBF"))->tags);
    table.setFastMode(true);
    for (int n = 1; n <= kBookRows; ++n) {
      table.append();
      table.setText(u"SLB01", QStringLiteral("2024.%1.%2")
                                  .arg(1 + n * 12 / (kBookRows + 1), 2, 10, QLatin1Char('0'))
                                  .arg(1 + n % 28, 2, 10, QLatin1Char('0')));
      table.setText(u"SLB02", QStringLiteral("입금%1").arg(n % 97));
      table.setText(u"SLB03", QStringLiteral("은행%1").arg(n % 10));
      table.setNumber(u"SLB11", 1000 + n);
      table.setNumber(u"SLB13", n);
      table.commit();
      table.unlockRecord();
    }
    table.setFastMode(false);
    table.close();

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

struct SeekerSheet {
  SeekerSheet() {
    qputenv("PLACEON_HOME", folder.path().toLocal8Bit());
    registerPlacementTables();
    QList<QStringList> rows = {{QStringLiteral("번호"), QStringLiteral("등록일"), QStringLiteral("성명")}};
    for (int n = 1; n <= kSeekers; ++n)
      rows.append({QString::number(n), QStringLiteral("2024.03.05"), QStringLiteral("홍길동%1").arg(n)});
    path = folder.path() + QStringLiteral("/seekers.xlsx");
    sheet::writeXlsx(path, rows);
  }

  QString freshFolder() {
    const QString data = folder.path() + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    dbf::Table::create(data + QStringLiteral("/ILM.DBF"), findTableLayout(u"ILM.DBF")->fields);
    return data;
  }

  QTemporaryDir folder;
  QString path;
};

void BM_SeekerSheetIntoLedger(benchmark::State& state) {
  static SeekerSheet seekers;
  const ImportDialogue dialogue{[](const QString&) { return true; }, [](const QString&) {}};
  for (auto _ : state) {
    state.PauseTiming();
    const QString data = seekers.freshFolder();
    state.ResumeTiming();
    dbf::Table ledger;
    xOpenILM(data, ledger, true, false);
    const CodeOrder byCode(ledger, QStringLiteral("ILM01"));
    TILMimport importer;
    importer.Table = &ledger;
    const SheetImportResult result = runSheetImport(data, ledgerSheetImport(importer.BatchName(), importer),
                                                    sheetFileRows(seekers.path), QStringLiteral("skip"), dialogue);
    if (!result.ran || result.counts.processed() != kSeekers) state.SkipWithError("the import did not run through");
  }
}

BENCHMARK(BM_SeekerSheetIntoLedger)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
