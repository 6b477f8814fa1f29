// The company balances and the period list over real tables, and the
// statement's filter evaluated on real rows.
#include "tests/companies/transactions/transaction_fixture.h"

#include "companies/transactions/cross_company_lists.h"
#include "companies/transactions/statement_query.h"

namespace {

// Checks the lists that run across companies and the text of the statement's filter. Each fixture
// test gets a folder with five companies and ledger rows that probe one rule apiece: entry order
// against date order, zero and negative balances, a foreign kind, a missing company. The list
// functions read that folder and return rows of text cells, from which column() picks one column
// to compare. The statement tests need no tables, since they compare only the title and expression
// built.
class CrossCompanyListsTest : public TransactionFolderTest {
 protected:
  void SetUp() override {
    TransactionFolderTest::SetUp();
    addCompany(1, {{"SLM01", QStringLiteral("한빛상사")}, {"SLM21", QStringLiteral("135-080")},
                   {"SLM22", QStringLiteral("서울 강남구")}, {"SLM27", QStringLiteral("02-555-1234")}});
    addCompany(2, {{"SLM01", QStringLiteral("다온")}});
    addCompany(3, {{"SLM01", QStringLiteral("마루")}});
    // Has no ledger row at all, so the balance list must pass over it.
    addCompany(4, {{"SLM01", QStringLiteral("거래없음")}});
    addCompany(5, {{"SLM01", QStringLiteral("큰손")}});
    // Company 1: its last row by date (entered first) leaves 30,000.
    addTransaction({.company = 1, .date = "2024.03.20", .amount = 30'000, .receivable = 30'000, .balance = 30'000});
    // Entered second but dated earlier: a list that took the last row entered would show 9 instead
    // of 30,000.
    addTransaction({.company = 1, .date = "2024.03.01", .amount = 9, .receivable = 9, .balance = 9});
    // Company 2 is paid up; company 3 paid too much.
    addTransaction({.company = 2, .date = "2024.03.05", .amount = 500, .deposit = 500, .balance = 0});
    addTransaction({.company = 3, .date = "2024.02.28", .deposit = 700, .balance = -700});
    // Company 5 owes more than 11 digits hold.
    addTransaction({.company = 5, .date = "2024.03.31", .amount = 1'234'567'890'123, .receivable = 1'234'567'890'123,
                    .balance = 1'234'567'890'123});
    // Rows of another kind for the same number are no company's.
    addTransaction({.company = 2, .date = "2024.03.10", .amount = 1, .receivable = 1, .balance = 1, .kind = "Y"});
    // A company row whose company has gone.
    addTransaction({.company = 9, .date = "2024.03.15", .amount = 40, .receivable = 40, .balance = 40});
  }

  // Trims the padding of aligned cells. An index past the row's end gives an empty cell, not a
  // failure, so the tests check the row width separately.
  static QStringList column(const QList<QStringList>& rows, int index) {
    QStringList cells;
    for (const QStringList& row : rows) cells.append(row.value(index).trimmed());
    return cells;
  }
};

TEST_F(CrossCompanyListsTest, CompanyBalancesListTheLastRowOfEveryOwingCompany) {
  const QList<QStringList> rows = listCompanyBalances(dataFolder(), QStringLiteral("C"));
  // Companies 1, 3 and 5 remain: 2 stands at zero, 4 has no rows and 9 has no company record. Were
  // kinds mixed, the later "Y" row would list company 2 with 1.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(column(rows, 2), QStringList({"한빛상사", "마루", "큰손"}));
  EXPECT_EQ(column(rows, 3), QStringList({"2024.03.20", "2024.02.28", "2024.03.31"}));
  EXPECT_EQ(column(rows, 4), QStringList({"30,000", "-700", "1,234,567,890,123"}));
  EXPECT_EQ(rows[0].size(), companyBalanceTitles().size());
  // Compared untrimmed, so the widths of both cells count too.
  EXPECT_EQ(rows[0].mid(0, 2), QStringList({"   1", number(1)}));
  EXPECT_EQ(rows[0].mid(11, 4), QStringList({"135-080", "서울 강남구", "", "02-555-1234"}));
  EXPECT_EQ(rows[2].last(), u"5");  // the company's record in SLC.DBF

  dbf::Table companies, ledger;
  xOpenSLC(dataFolder(), companies, false, false);
  companies.setOrder(companies.orderOf(u"SLM05"));
  openLedger(ledger);
  // The 2 limits the rows listed, not the companies visited: company 2 is skipped on the way and 3
  // still fills the second place.
  EXPECT_EQ(column(companyBalanceRows(companies, ledger, QStringLiteral("C"), 2), 2), QStringList({"한빛상사", "마루"}));
}

// Both ends belong to the range, and rows come by date, not in order of entry. The "Y" row of
// 2024.03.10 lies inside the first range yet stays out.
TEST_F(CrossCompanyListsTest, PeriodListShowsCompanyRowsOfTheRange) {
  const struct {
    const char* first;
    const char* last;
    QStringList dates;
  } cases[] = {
      {"2024.03.01", "2024.03.20", {"2024.03.01", "2024.03.05", "2024.03.15", "2024.03.20"}},
      {"2024.03.02", "2024.03.05", {"2024.03.05"}},
      {"2024.03.20", "2024.03.01", {}},  // backwards: nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(column(listPeriodTransactions(dataFolder(), QString::fromLatin1(c.first), QString::fromLatin1(c.last)), 1),
              c.dates);
  }
  const QList<QStringList> rows =
      listPeriodTransactions(dataFolder(), QStringLiteral("2024.03.15"), QStringLiteral("2024.03.31"));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].size(), periodListTitles().size());
  // Unlike the balance list, this one keeps a row whose company is gone. The key is the ten-wide
  // number followed by the kind.
  EXPECT_EQ(rows[0].mid(11, 2), QStringList({number(9) + u'C', QString()}));  // no such company: blank
  EXPECT_EQ(rows[1].mid(11, 2), QStringList({number(1) + u'C', QStringLiteral("한빛상사")}));
  EXPECT_EQ(rows[2][7].trimmed(), u"1,234,567,890,123");
}

TEST(StatementQueryTest, TitlesAndFiltersOfEachRange) {
  const QString key = QStringLiteral("         1C");
  // Modes 1 to 3 limit the date by day, month or period; mode 4 sets no date. A blank item adds no
  // condition, and the note is trimmed before it is searched for.
  const struct {
    StatementScope scope;
    const char* title;
    const char* expression;
  } cases[] = {
      {{1, "2024.03.05"}, "거래내역서 ( 한빛, 일별:2024.03.05 )",
       R"(( SLLST01 = "         1C" ) .and. ( SLLST02 = "2024.03.05" ))"},
      {{2, "2024.03"}, "거래내역서 ( 한빛, 월별:2024.03 )",
       R"(( SLLST01 = "         1C" ) .and. ( substr(SLLST02,1,7) = "2024.03" ))"},
      {{3, "2024.03.01", "2024.03.31"}, "거래내역서 ( 한빛, 기간별:2024.03.01 ~ 2024.03.31 )",
       R"(( SLLST01 = "         1C" ) .and. ( SLLST02 >= "2024.03.01" .and. SLLST02 <= "2024.03.31" ))"},
      {{4, {}, {}, QStringLiteral(" "), QStringLiteral("  A4 ")}, "거래내역서 ( 한빛 )",
       R"(( SLLST01 = "         1C" ) .and. ( "A4" $ SLLST09 ))"},
      // Typed quotes stay inside their literal.
      {{1, R"(2024".or.")", {}, {}, QStringLiteral(R"(a"b)")}, R"(거래내역서 ( 한빛, 일별:2024".or." ))",
       R"(( SLLST01 = "         1C" ) .and. ( SLLST02 = '2024".or."' ) .and. ( 'a"b' $ SLLST09 ))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::optional<StatementQuery> query = statementQuery(QStringLiteral(" 한빛 "), key, c.scope);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->title, QString::fromUtf8(c.title));
    EXPECT_EQ(query->expression, QString::fromUtf8(c.expression));
  }
  // A scope with nothing set gives no query, rather than one for all the company's rows.
  EXPECT_FALSE(statementQuery(QStringLiteral("한빛"), key, {}));
  const std::optional<StatementQuery> item =
      statementQuery(QStringLiteral("한빛"), key, {4, {}, {}, QStringLiteral("복사")});
  // The item is padded to the right: two letters of two bytes each in CP949 and 48 blanks make 52
  // bytes. The blanks make it match as a whole item, so 복사 does not take in 복사용지.
  EXPECT_TRUE(item->expression.endsWith(QStringLiteral(R"(( SLLST03 = "복사)") + QString(48, u' ') +
                                        QStringLiteral("\" )")));
}

}  // namespace
