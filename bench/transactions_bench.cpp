// The transactions ledger over 100,000 companies with 300,000 rows: the
// company balances page (the walk over every company, each last row found
// with one seek), the period list of a month, and one company's ledger as
// the screen opens it (its rows under the filter, the last row) and
// recalculates it.
#include "platform/dbf/table.h"
#include "companies/ledger/company_table_layouts.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "companies/transactions/cross_company_lists.h"
#include "companies/transactions/transaction_entry.h"
#include "companies/transactions/transaction_ledger.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCompanies = 100'000;
constexpr int kRowsPerCompany = 3;
// One company in this many still owes after its last row; the others are
// paid up, so the balances page walks every company to list its rows.
constexpr int kOwingEvery = 200;

QString companyNumber(int company) { return QString::number(company).rightJustified(10); }

void fillCompanies(const QString& folder) {
  dbf::Table::create(folder + QStringLiteral("/SLC.DBF"), findTableLayout(u"SLC.DBF")->fields);
  dbf::Table table;
  table.setTableName(folder + QStringLiteral("/SLC.DBF"));
  table.open();
  table.setFastMode(true);
  for (int company = 1; company <= kCompanies; ++company) {
    table.append();
    table.setText(u"SLM05", companyNumber(company));
    table.setText(u"SLM01", QStringLiteral("한빛상사 %1호").arg(company));
    table.setText(u"SLC08", QStringLiteral("김대표"));
    table.setText(u"SLM22", QStringLiteral("서울 강남구 역삼동"));
    table.setText(u"SLM27", QStringLiteral("02  -555-1234"));
    table.commit();
    table.unlockRecord();
  }
  table.setFastMode(false);
}

// Rows entered day by day across the companies, as an office enters them:
// a delivery, a part payment, and a last payment that settles the company
// unless it is one that still owes.
void fillLedger(const QString& folder) {
  dbf::Table::create(folder + QStringLiteral("/SLLST.DBF"), findTableLayout(u"SLLST.DBF")->fields);
  dbf::Table table;
  table.setTableName(folder + QStringLiteral("/SLLST.DBF"));
  table.open();
  table.setFastMode(true);
  for (int step = 0; step < kRowsPerCompany; ++step) {
    for (int company = 1; company <= kCompanies; ++company) {
      const bool owes = company % kOwingEvery == 0;
      const qint64 amount = step == 0 ? 110'000 : 0;
      const qint64 deposit = step == 0 ? 0 : step == 1 ? 60'000 : owes ? 20'000 : 50'000;
      const qint64 balance = step == 0 ? 110'000 : step == 1 ? 50'000 : owes ? 30'000 : 0;
      table.append();
      table.setText(u"SLLST01", companyNumber(company) + u'C');
      table.setText(u"SLLST02", QStringLiteral("2024.%1.%2").arg(step + 1, 2, 10, QChar(u'0')).arg(company % 28 + 1, 2, 10, QChar(u'0')));
      table.setText(u"SLLST03", QStringLiteral("복사용지"));
      setTransactionMoney(table, u"SLLST04", amount);
      setTransactionMoney(table, u"SLLST05", amount);
      setTransactionMoney(table, u"SLLST06", deposit);
      setTransactionMoney(table, u"SLLST07", balance);
      table.setText(u"SLLST08", QStringLiteral("99:99"));
      table.setText(u"SLLST13", QStringLiteral("C"));
      table.commit();
      table.unlockRecord();
    }
  }
  table.setFastMode(false);
}

const QString& dataFolder() {
  static std::unique_ptr<QTemporaryDir> folder = [] {
    auto dir = std::make_unique<QTemporaryDir>();
    registerCompanyTables();
    fillCompanies(dir->path());
    fillLedger(dir->path());
    dbf::Table companies, ledger;
    xOpenSLC(dir->path(), companies, false, false);  // builds the tags
    xOpenSLLST(dir->path(), ledger, false, false);
    return dir;
  }();
  static const QString path = folder->path();
  return path;
}

void BM_CompanyBalancesPage(benchmark::State& state) {
  const QString folder = dataFolder();
  qsizetype listed = 0;
  for (auto _ : state) listed = listCompanyBalances(folder, QStringLiteral("C")).size();
  state.counters["listed"] = double(listed);
}

void BM_PeriodListOfAMonth(benchmark::State& state) {
  const QString folder = dataFolder();
  qsizetype listed = 0;
  for (auto _ : state)
    listed = listPeriodTransactions(folder, QStringLiteral("2024.02.01"), QStringLiteral("2024.02.29")).size();
  state.counters["listed"] = double(listed);
}

// What showing one company's ledger costs: its filter, the grid's row count
// and the last row.
void BM_OpenOneCompanysLedger(benchmark::State& state) {
  dbf::Table rows;
  xOpenSLLST(dataFolder(), rows, false, false);
  rows.setOrder(rows.orderOf(u"SLLST01"));
  for (auto _ : state) {
    TransactionLedger ledger(rows, companyNumber(54'321), QStringLiteral("C"));
    rows.setFilter(ledger.filter());
    ledger.goLast();
    benchmark::DoNotOptimize(rows.visibleCount());
    rows.setFilter({});
  }
}

void BM_RecalculateOneCompany(benchmark::State& state) {
  dbf::Table rows;
  xOpenSLLST(dataFolder(), rows, false, false);
  rows.setOrder(rows.orderOf(u"SLLST01"));
  TransactionLedger ledger(rows, companyNumber(54'321), QStringLiteral("C"));
  rows.setFilter(ledger.filter());
  for (auto _ : state) ledger.recalcAll();
}

BENCHMARK(BM_CompanyBalancesPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeriodListOfAMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneCompanysLedger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalculateOneCompany)->Unit(benchmark::kMillisecond);

}  // namespace
