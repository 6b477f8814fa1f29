// The bank book on a full-size table: a save with the automatic balance
// recalculation in a book of 100,000 rows over 10 banks, the saved row in
// the middle of the year: per bank (the whole bank from its first row) and
// overall (from the saved row's place in date order to the last row).
// Each run changes the saved row's deposit, so the walk rewrites the rows
// after it.
#include "bench/bank_book_seed.h"
#include "organiser/money_books/bank_balances.h"
#include "platform/dbf/table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100'000;
constexpr int kBanks = 10;

QString bankOf(int n) { return QStringLiteral("은행%1").arg(n % kBanks); }

struct Book {
  Book() {
    seedBankBook(folder.path() + QStringLiteral("/SLBANK.DBF"), kRows, [](dbf::Table& table, int n) {
      table.setText(u"SLB02", n % 500 ? QStringLiteral("입금") : QStringLiteral("잔액실사"));
      table.setText(u"SLB03", bankOf(n));
      table.setNumber(u"SLB11", n % 3 ? 10000 : 0);
      table.setNumber(u"SLB12", n % 3 ? 0 : 7000);
    });
    recalcAllBalances(folder.path());
  }

  // Changes the deposit of row recNo, as a save does.
  void save(qint64 recNo, int deposit) {
    dbf::Table table;
    table.setTableName(folder.path() + QStringLiteral("/SLBANK.DBF"));
    table.open();
    table.go(recNo);
    table.lockRecord();
    table.setNumber(u"SLB11", deposit);
    table.unlockRecord();
    table.commit();
  }

  QTemporaryDir folder;
};

Book& book() {
  static Book made;
  return made;
}

void BM_SaveRecalcPerBank(benchmark::State& state) {
  Book& b = book();
  int deposit = 1;
  for (auto _ : state) {
    b.save(kRows / 2, ++deposit);
    recalcBankBalances(b.folder.path(), bankOf(kRows / 2));
  }
}
BENCHMARK(BM_SaveRecalcPerBank)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveRecalcOverall(benchmark::State& state) {
  Book& b = book();
  int deposit = 1;
  for (auto _ : state) {
    b.save(kRows / 2, ++deposit);
    recalcAllBalancesFrom(b.folder.path(), kRows / 2);
  }
}
BENCHMARK(BM_SaveRecalcOverall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
