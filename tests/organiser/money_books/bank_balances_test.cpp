// The bank book's running balances, read back through python3-dbf: per
// bank and overall, counted balances, saves and deletes in the middle and
// at the start, 64-bit sums and a balance too wide for its field; and the
// shared settings.
#include "organiser/money_books/bank_balances.h"
#include "organiser/money_books/bank_settings.h"
#include "organiser/organiser_tables.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "tests/organiser/money_books/money_fixture.h"

#include <functional>

namespace {

// Changes a small bank book, recalculates its balances and compares the balance of each live row
// with sums worked out by hand. SetUp creates an empty book, add appends rows and change edits one
// in place; neither recalculates, so a test must call a recalc function before balances shows the
// effect. Rows are listed in file order though the sums run in date order, so the expected lists
// don't read as a running total. The last test covers the bank settings and the padded bank key.
class BankBalancesTest : public MoneyFolderTest {
 public:  // the cases below change the book through the fixture
  void SetUp() override {
    MoneyFolderTest::SetUp();
    // Registration comes first because the layout found on the next line is dereferenced at once.
    registerOrganiserTables();
    dbf::Table::create(dataPath("SLBANK.DBF"), findTableLayout(u"SLBANK.DBF")->fields);
  }

  // The balance is stored as given, so a row that no recalculation reached still shows its 0 or
  // preset value.
  static qint64 add(const char* date, const char* item, const char* bank, qint64 deposit, qint64 withdrawal,
                    qint64 balance = 0) {
    return addRow("SLBANK.DBF", {{"SLB01", date}, {"SLB02", QString::fromUtf8(item)}, {"SLB03", QString::fromUtf8(bank)},
                                 {"SLB11", QString::number(deposit)}, {"SLB12", QString::number(withdrawal)},
                                 {"SLB13", QString::number(balance)}});
  }

  // The record is locked around the edit, and the local table is gone on return, before a
  // recalculation opens the book.
  static void change(qint64 recNo, const std::function<void(dbf::Table&)>& edit) {
    dbf::Table book;
    book.setTableName(dataPath("SLBANK.DBF"));
    book.open();
    book.go(recNo);
    book.lockRecord();
    edit(book);
    book.unlockRecord();
  }

  // bank|balance of every live row, in file order.
  static QStringList balances() { return peerReads(dataPath("SLBANK.DBF"), {"SLB03", "SLB13"}); }
};

TEST_F(BankBalancesTest, BalancesRunInDateOrderPerBankOrOverall) {
  struct Case {
    const char* name;
    std::function<void()> run;
    QStringList expected;
  };
  // Rows in file order: A 03.02, B 03.01, A 03.01, B 03.05 (B's balances
  // preset to 7), A counted 03.10, A 03.11.
  qint64 a2 = 0;
  qint64 b1 = 0;
  // Each case gets a new book, with the NSX file removed as well so that nothing from the case
  // before is used with it.
  const auto book = [&a2, &b1] {
    QFile::remove(dataPath("SLBANK.DBF"));
    QFile::remove(dataPath("SLBANK.NSX"));
    dbf::Table::create(dataPath("SLBANK.DBF"), findTableLayout(u"SLBANK.DBF")->fields);
    a2 = add("2024.03.02", "이체", "A은행", 0, 3000);
    b1 = add("2024.03.01", "입금", "B은행", 50000, 0, 7);
    add("2024.03.01", "입금", "A은행", 10000, 0);
    add("2024.03.05", "출금", "B은행", 0, 1000, 7);
    add("2024.03.10", " 잔액실사 ", "A은행", 100000, 0);
    add("2024.03.11", "이자", "A은행", 50, 0);
  };
  // The lambdas capture a2 and b1 by reference because the list is built while both are still 0;
  // book sets them just before a case runs. In the overall case B's 50000 comes first, then A's
  // 10000 makes 60000, 3000 out leaves 57000 and 1000 out leaves 56000. The counted row, found
  // despite the spaces around its item, then sets 100000 whatever came before.
  const QList<Case> cases = {
      {"per bank: A carries only A, B is untouched",
       [] { recalcBankBalances(dataFolder(), QStringLiteral("A은행")); },
       {"A은행|7000", "B은행|7", "A은행|10000", "B은행|7", "A은행|100000", "A은행|100050"}},
      {"per bank: B from its own first row",
       [] { recalcBankBalances(dataFolder(), QStringLiteral(" B은행")); },
       {"A은행|0", "B은행|50000", "A은행|0", "B은행|49000", "A은행|0", "A은행|0"}},
      {"overall: every row in date order",
       [] { recalcAllBalances(dataFolder()); },
       {"A은행|57000", "B은행|50000", "A은행|60000", "B은행|56000", "A은행|100000", "A은행|100050"}},
      {"overall from a saved row in the middle: the rows before keep theirs",
       [&a2] {
         recalcAllBalances(dataFolder());
         // Record 3 gets a false balance of 1. The result 1 - 4000 = -3999 shows that the sum
         // starts from the stored balance of the row before and doesn't work it out again.
         change(a2 - 1 + 3, [](dbf::Table& t) { t.setNumber(u"SLB13", 1); });  // A 03.01, before the saved row
         change(a2, [](dbf::Table& t) { t.setNumber(u"SLB12", 4000); });
         recalcAllBalancesFrom(dataFolder(), a2);
       },
       {"A은행|-3999", "B은행|50000", "A은행|1", "B은행|-4999", "A은행|100000", "A은행|100050"}},
      {"overall after a row moved to a later date: the rows it passed over lose it",
       [&a2] {
         recalcAllBalances(dataFolder());
         change(a2, [](dbf::Table& t) { t.setText(u"SLB01", u"2024.03.06"); });
         // The old date is needed because B's row of 03.05 now comes before the moved one: 60000 -
         // 1000 = 59000, then 56000. Starting at 03.06 would leave B's row at 56000.
         recalcAllBalancesFrom(dataFolder(), a2, QStringLiteral("2024.03.02"));
       },
       {"A은행|56000", "B은행|50000", "A은행|60000", "B은행|59000", "A은행|100000", "A은행|100050"}},
      {"overall after deleting the first row: the next starts from its own amounts",
       [&b1] {
         recalcAllBalances(dataFolder());
         change(b1, [](dbf::Table& t) { t.deleteRecord(); });
         // A deleted record keeps its number in the file, so it can still mark where to start. A's
         // 10000 is now first, followed by 7000 and 6000.
         recalcAllBalancesFrom(dataFolder(), b1);
       },
       {"A은행|7000", "A은행|10000", "B은행|6000", "A은행|100000", "A은행|100050"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book();
    c.run();
    EXPECT_EQ(balances(), c.expected);
  }
}

TEST_F(BankBalancesTest, BalancesAreSummedBeyondThirtyTwoBitsAndStopWhenTheyNoLongerFit) {
  // The sum of 6,000,000,000 is beyond even an unsigned 32-bit number, which ends at
  // 4,294,967,295.
  add("2024.01.01", "입금", "A은행", 3'000'000'000, 0);
  add("2024.01.02", "입금", "A은행", 3'000'000'000, 0);
  recalcAllBalances(dataFolder());
  EXPECT_EQ(balances(), (QStringList{"A은행|3000000000", "A은행|6000000000"}));

  const qint64 big = add("2024.01.03", "잔액실사", "A은행", 9'999'999'999, 0);
  // Sets a stored balance of twelve nines; adding 1 in the next row needs a thirteenth digit.
  change(big, [](dbf::Table& t) { t.setNumber(u"SLB13", 999'999'999'999.0); });
  add("2024.01.04", "이자", "A은행", 1, 0);
  add("2024.01.05", "이자", "A은행", 1, 0);
  try {
    // Starts after the counted row, which would otherwise be set back to its own amount. The
    // failure must name the row that didn't fit.
    recalcAllBalancesFrom(dataFolder(), big + 1);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(failure.text().contains(QStringLiteral("2024.01.04 이자 A은행"))) << failure.text().toStdString();
  }
  // The row after the failing one still has the 0 it was added with, so the run stopped there.
  EXPECT_EQ(balances().last(), QStringLiteral("A은행|0"));
}

TEST_F(BankBalancesTest, SettingsAreSharedByTheDataFolder) {
  // Both settings are true before anything has been written.
  EXPECT_TRUE(ReadBankStat());
  EXPECT_TRUE(ReadBankAuto());
  writeBankSettings({.perBank = false, .automatic = false});
  const QString file = sharedSettingsFolder() + QStringLiteral("/SLBANK.INI");
  EXPECT_EQ(ini::readValue(file, QStringLiteral("SET"), QStringLiteral("BANKSTAT"), {}), QStringLiteral("2"));
  EXPECT_FALSE(readBankSettings().perBank);
  EXPECT_FALSE(readBankSettings().automatic);
  // Section and key are found whatever their case, and a value written straight to the file is
  // seen by the next read.
  ini::writeValue(file, QStringLiteral("set"), QStringLiteral("bankstat"), QStringLiteral("1"));
  EXPECT_TRUE(ReadBankStat());
  // The key is trimmed, then padded by CP949 bytes: one for A and four for the two syllables, plus
  // 15 spaces, make 20 bytes but 18 characters.
  EXPECT_EQ(bankKey(QStringLiteral(" A은행 ")), QStringLiteral("A은행") + QString(15, u' '));
}

}  // namespace
