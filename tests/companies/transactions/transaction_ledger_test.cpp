// The arithmetic of a ledger row and the running balances the ledger keeps
// through writes, changes and deletes, on a real SLLST.DBF; 64-bit amounts
// as another DBF reader sees them.
#include "tests/companies/transactions/transaction_fixture.h"

#include "companies/transactions/transaction_amounts.h"
#include "companies/transactions/transaction_ledger.h"
#include "tests/support/run_program.h"

#include <QProcess>

namespace {

// The expected amount is (price + VAT) x quantity, with the VAT taken per unit: (15,000 + 1,500) x
// 3 = 49,500. The tenth is cut toward zero, so -15 gives a VAT of -1 and an amount of (-15 - 1) x
// 2 = -32.
TEST(TransactionAmountsTest, PanelArithmetic) {
  const struct {
    qint64 price, quantity, vat, amount;
  } cases[] = {
      {15'000, 3, 1'500, 49'500},
      {15, 1, 1, 16},  // a tenth truncated: not 1.5, not 2
      {-15, 2, -1, -32},
      {999'999'999, 999'999, 99'999'999, 1'099'998'898'000'002},  // beyond 32 bits, computed whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    EXPECT_EQ(vatOfPrice(c.price), c.vat);
    EXPECT_EQ(transactionAmount(c.price, vatOfPrice(c.price), c.quantity), c.amount);
  }
  // What is owed is the amount less the deposit, 49,500 - 20,000 = 29,500. With an amount of 0 the
  // result is 0 and not -50,000; such a deposit lowers the running balance instead.
  EXPECT_EQ(receivableOf(49'500, 49'500), 0);
  EXPECT_EQ(receivableOf(49'500, 20'000), 29'500);
  EXPECT_EQ(receivableOf(0, 50'000), 0);  // a payment leaves nothing owed on its row
}

// The receivable is given by hand and not taken from receivableOf, so the balance cases do not
// depend on that function.
struct Entry {
  const char* date;
  qint64 amount, deposit, receivable;
};

// The one step taken after all entries of a case are written; ChangeSecondDeposit sets the second
// row's deposit to 20,000.
enum class Then { Nothing, DeleteFirst, DeleteLast, ChangeSecondDeposit, RecalcAll };

struct BalanceCase {
  const char* what;
  QList<Entry> entries;  // in the order they are entered
  Then then;
  QList<qint64> balances;  // in date order, after then
};

class TransactionBalanceTest : public TransactionFolderTest {};

// A row with an amount adds its receivable to the balance before it, and a row with amount 0
// subtracts its deposit, starting from 0. The shared sequence runs 0 + 70,000 = 70,000, then -
// 50,000 = 20,000, then + 10,000 = 30,000. Without its first row it runs -50,000, -40,000.
TEST_F(TransactionBalanceTest, BalancesFollowEveryRowFromZero) {
  const Entry part[] = {{"2024.03.01", 100'000, 30'000, 70'000},
                        {"2024.03.02", 0, 50'000, 0},
                        {"2024.03.03", 10'000, 0, 10'000}};
  const QList<Entry> sequence(std::begin(part), std::end(part));
  const BalanceCase cases[] = {
      {"an amount adds its receivable, a payment takes its deposit", sequence, Then::Nothing, {70'000, 20'000, 30'000}},
      {"a payment as the first row lowers the balance",
       {{"2024.03.01", 0, 50'000, 0}, {"2024.03.02", 100'000, 0, 100'000}},
       Then::Nothing,
       {-50'000, 50'000}},
      {"deleting the first row: the rest follow from 0", sequence, Then::DeleteFirst, {-50'000, -40'000}},
      {"deleting the last row changes no other", sequence, Then::DeleteLast, {70'000, 20'000}},
      {"changing a row recalculates it and the rows after", sequence, Then::ChangeSecondDeposit,
       {70'000, 50'000, 60'000}},
      {"amounts beyond 32 bits",
       {{"2024.03.01", 5'000'000'000, 0, 5'000'000'000},
        {"2024.03.02", 3'000'000'000, 1'000'000'000, 2'000'000'000},
        {"2024.03.03", 0, 6'500'000'000, 0}},
       Then::RecalcAll,
       {5'000'000'000, 7'000'000'000, 500'000'000}},
      {"a row entered before the last date moves the later balances",
       {{"2024.03.05", 100, 0, 100}, {"2024.03.01", 50, 0, 50}},
       Then::Nothing,
       {50, 150}},
      {"rows of one date stand in the order they were entered",
       {{"2024.03.01", 0, 30, 0}, {"2024.03.01", 100, 0, 100}},
       Then::Nothing,
       {-30, 70}},
  };
  // All cases share one SLLST.DBF, so each takes three numbers of its own: the first case uses 13
  // with neighbours 12 and 14, the next 16 with 15 and 17. A smaller step would let the rows of
  // one case stand among those of another.
  int company = 10;
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    company += 3;
    // A neighbour on both sides whose stored balances nobody may touch.
    addTransaction({.company = company - 1, .date = "2024.03.02", .amount = 1, .receivable = 1, .balance = 999});
    // The neighbours' stored balances do not fit their rows: recalculated from 0 they would be 1
    // and -5. A ledger that runs past its own company therefore shows up as a changed 999 or 777.
    addTransaction({.company = company + 1, .date = "2024.01.01", .deposit = 5, .balance = 777});
    dbf::Table rows;
    openLedger(rows);
    TransactionLedger ledger(rows, number(company), QStringLiteral("C"));
    // The filter also bounds the plain goTop and skip loop in the RecalcAll step; without it that
    // loop would overwrite the neighbours' balances too.
    rows.setFilter(ledger.filter());
    for (const Entry& e : c.entries)
      ledger.write({.date = QString::fromLatin1(e.date), .amount = e.amount, .deposit = e.deposit,
                    .receivable = e.receivable},
                   true);
    switch (c.then) {
      case Then::Nothing: break;
      case Then::DeleteFirst:
        ledger.goFirst();
        ledger.remove();
        break;
      case Then::DeleteLast:
        ledger.goLast();
        ledger.remove();
        break;
      case Then::ChangeSecondDeposit: {
        // A write with false changes the row the table stands on, so the cursor must be on the
        // second row in date order before it is read and written back. The balances become 70,000,
        // 70,000 - 20,000 = 50,000 and 50,000 + 10,000 = 60,000.
        ledger.goFirst();
        rows.skip();
        TransactionEntry second = readTransaction(rows);
        second.deposit = 20'000;
        ledger.write(second, false);
        break;
      }
      case Then::RecalcAll:
        // Balances spoilt behind the ledger's back are put right.
        for (rows.goTop(); !rows.eof(); rows.skip()) setTransactionMoney(rows, u"SLLST07", 1);
        rows.commit();
        ledger.recalcAll();
        break;
    }
    // balancesOf opens the table anew, so the comparison is with what the file holds and not with
    // the state of the open ledger.
    EXPECT_EQ(balancesOf(company), c.balances);
    EXPECT_EQ(balancesOf(company - 1).last(), 999);
    EXPECT_EQ(balancesOf(company + 1).first(), 777);
  }
}

// A renumbered company keeps its rows, in their order and with their
// balances; a company whose number begins the same keeps its own.
TEST_F(TransactionBalanceTest, RenumberingMovesTheCompanysRows) {
  // The later date is added first, so the expected order -3, 10 comes from the dates and not from
  // the order of entry. Recalculated, the second balance would be -3 + 10 = 7; the 10 shows that
  // renumbering carries stored balances over unchanged.
  addTransaction({.company = 5, .date = "2024.03.02", .amount = 10, .receivable = 10, .balance = 10});
  addTransaction({.company = 55, .date = "2024.03.01", .amount = 7, .receivable = 7, .balance = 7});
  addTransaction({.company = 5, .date = "2024.03.01", .deposit = 3, .balance = -3});
  addTransaction({.company = 5, .date = "2024.03.03", .deposit = 4, .balance = 6, .kind = "P"});
  dbf::Table rows;
  openLedger(rows);
  // The result is the number of rows moved: the two of kind C, without the P row of the same
  // number.
  EXPECT_EQ(rekeyTransactions(rows, number(5), number(8), QStringLiteral("C")), 2);
  EXPECT_TRUE(balancesOf(5).isEmpty());
  EXPECT_EQ(balancesOf(8), QList<qint64>({-3, 10}));
  EXPECT_EQ(balancesOf(55), QList<qint64>{7});
  // The next check reads the row this seek lands on, so a failed seek has to end the test.
  ASSERT_TRUE(rows.seek(number(5) + u'P'));  // another kind of owner stays
  EXPECT_EQ(rows.text(u"SLLST13"), u"P");
  rows.seek(number(8) + u'C');
  EXPECT_EQ(rows.text(u"SLLST13"), u"C");
}

// The amount of 4,950,000,000 is above the 32-bit limit of 4,294,967,295, and the Korean texts
// must come back from the table's cp949 code page.
TEST_F(TransactionBalanceTest, WriteStoresTheRowAsOtherReadersSeeIt) {
  dbf::Table rows;
  openLedger(rows);
  TransactionLedger ledger(rows, number(7), QStringLiteral("C"));
  ledger.write({.date = QStringLiteral("2024.03.05"), .item = QStringLiteral("복사용지"), .note = QStringLiteral("A4 박스"),
                .price = 15'000, .vat = 1'500, .quantity = 3'000'000, .amount = 4'950'000'000,
                .deposit = 0, .receivable = 4'950'000'000, .memo = QStringLiteral("메모")},
               true);
  // The entry carries no time; the write fills this field in itself, with the same value the
  // fixture stores.
  EXPECT_EQ(rows.text(u"SLLST08"), u"99:99");

  // The memo file is the system's own: the reader leaves the memo out.
  QProcess peer;
  // A separate process reads the file while this one still has it open. It prints each field but
  // the last, the memo, as NAME=value with the padding stripped, so the check covers values and
  // not column widths.
  peer.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, dbf\n"
                             "table = dbf.Table(sys.argv[1], codepage='cp949', ignore_memos=True)\n"
                             "with table.open(dbf.READ_ONLY):\n"
                             "  for name in table.field_names[:-1]:\n"
                             "    print('%s=%s' % (name.upper(), str(table[0][name]).strip()))\n"),
              dataPath("SLLST.DBF")});
  ASSERT_TRUE(finishedProgram(peer));
  ASSERT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
  const QStringList seen = QString::fromUtf8(peer.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // SLLST07 was not in the entry: as the company's first row its balance is 0 plus the receivable.
  EXPECT_EQ(seen, QStringList({"SLLST01=7C", "SLLST02=2024.03.05", "SLLST03=복사용지", "SLLST04=4950000000",
                               "SLLST05=4950000000", "SLLST06=0", "SLLST07=4950000000", "SLLST08=99:99",
                               "SLLST09=A4 박스", "SLLST10=15000", "SLLST11=3000000", "SLLST12=1500", "SLLST13=C"}));
}

}  // namespace
