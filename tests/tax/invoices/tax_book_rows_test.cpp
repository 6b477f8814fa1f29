// The book's conditions run by the engine over a small book, and its
// delete: refused for a document registered at the e-tax service, traced
// in the audit log otherwise.
#include "tax/invoices/tax_book_conditions.h"
#include "tax/invoices/tax_book_rows.h"

#include "foundation/audit/audit_log.h"
#include "tests/tax/tax_fixture.h"

namespace {

// Document numbers are single digits, so a filter's result can be compared as one short string
// such as "245". Documents 1 and 3 share name and business number but differ in kind, which shows
// whether a condition looks at "제외".
class TaxBookRowsTest : public TaxFolderTest {
 protected:
  void SetUp() override {
    TaxFolderTest::SetUp();
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
    add("1", "2024.01.31", "청구", "연동예정", "한빛상사", "111-11-11111");
    // The name holds both an apostrophe and double quotes, so a condition built from it must quote
    // it in a way the engine can still parse.
    add("2", "2024.02.01", "영수", "연동완료", "O'Neil \"상회\"", "222-22-22222");
    add("3", "2024.02.29", "제외", "연동예정", "한빛상사", "111-11-11111");
    add("4", "2024.02.15", "청구", "발행완료", "한빛상사", "333-33-33333");
    // Has the business number of documents 1 and 3 under a shorter name, so a search by number
    // finds it and one for "한빛상사" must not.
    add("5", "2024.03.01", "청구", "수정예정", "한빛", "111-11-11111");
  }

  static void add(const char* n, const char* date, const char* kind, const char* state, const char* name,
                  const char* bizNo) {
    addDocument(QString::fromLatin1(n), {{"SLTAX02", QString::fromLatin1(date)},
                                         {"SLTAX21", QString::fromUtf8(kind)},
                                         {"SLTAX29", QString::fromUtf8(state)},
                                         {"SLTAX05", QString::fromUtf8(name)},
                                         {"SLTAX04", QString::fromLatin1(bizNo)}});
  }

  // The numbers of the rows filter keeps.
  static QString rowsOf(const QString& filter) {
    dbf::Table headers;
    xOpenSLTAX(dataFolder(), headers, false, false);
    // The filter has to be set before goTop, which then lands on the first row that passes; skip
    // moves on among the passing rows.
    headers.setFilter(filter);
    QString numbers;
    for (headers.goTop(); !headers.eof(); headers.skip()) numbers += headers.text(u"SLTAX01").trimmed();
    return numbers;
  }
};

struct RangeCase {
  TaxDateScope dates;
  int sendScope;
  const char* rows;
};

// The first date value picks a day (1), a month (2), a period (3) or no date limit (4). Send scope
// 1 takes every state, 2 takes "연동예정" and "수정예정", 3 takes "연동완료" and "발행완료". Document 3 stays out
// in each case because of its kind, even where its date and state fit.
TEST_F(TaxBookRowsTest, TheBookRangeKeepsTheDatesAndSendStateAndNeverExcludedDocuments) {
  const QList<RangeCase> cases = {
      {{2, "2024.02", ""}, 1, "24"},  // the month 2024.02, "제외" left out
      {{1, "2024.01.31", ""}, 1, "1"},
      {{3, "2024.02.01", "2024.03.01"}, 1, "245"},  // both ends included
      {{4, "", ""}, 1, "1245"},
      {{4, "", ""}, 2, "15"},  // not yet at the service
      {{4, "", ""}, 3, "24"},  // registered or issued
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(rowsOf(taxRangeCondition(c.dates, c.sendScope)), QString::fromLatin1(c.rows));
  }
}

struct ReportCase {
  bool byCompany;
  TaxReportScope scope;
  const char* title;
  const char* rows;
};

// Without a company, the last value of the scope chooses the kinds: 1 all, 2 only "제외", 3 all but
// "제외". With a company, the value after the dates says whether the text is a name (2) or a
// business number (3). Document 3 is still listed under issue scope 3 there, since that choice
// applies only to the list by period.
TEST_F(TaxBookRowsTest, TheIssueListsTakeTheirTitleDatesCompanyAndScope) {
  const QList<ReportCase> cases = {
      {false, {{2, "2024.02", ""}, 1, "", 1}, "기간별 발행내역서 ( 월별: 2024.02 )", "234"},
      {false, {{3, "2024.01.31", "2024.02.29"}, 1, "", 3}, "기간별 발행내역서 ( 기간: 2024.01.31 ~ 2024.02.29 )",
       "124"},
      {false, {{3, "2024.01.01", "2024.12.31"}, 1, "", 2}, nullptr, "3"},
      {true, {{3, "2024.02.01", "2024.03.01"}, 2, "한빛상사", 3}, "업체별 세금계산서 발행내역 ( 기간: 2024.02.01 ~ 2024.03.01 )",
       "34"},  // the end day included, the issue scope not used
      {true, {{3, "2024.01.01", "2024.12.31"}, 3, "111-11-11111", 1}, nullptr, "135"},
      {true, {{1, "2024.02.01", ""}, 2, "O'Neil \"상회\"", 1}, "업체별 세금계산서 발행내역 ( 일별: 2024.02.01 )", "2"},
      {true, {{1, "2024.02.01", ""}, 2, "한빛", 1}, nullptr, ""},  // the whole name, not its start
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.rows);
    const TaxReportFilter report = taxReportFilter(c.scope, c.byCompany);
    // A null title marks a case that checks only the rows.
    if (c.title) { EXPECT_EQ(report.title, QString::fromUtf8(c.title)); }
    EXPECT_EQ(rowsOf(report.filter), QString::fromLatin1(c.rows));
  }
}

TEST_F(TaxBookRowsTest, DeleteRefusesARegisteredDocumentAndTracesEveryOther) {
  // The key is padded with blanks to ten characters. Document 2 gets a line as well, to show that
  // the delete takes only the lines of its own document.
  addLine(QStringLiteral("1         "), {"1", 1000});
  addLine(QStringLiteral("1         "), {"3", 3000});
  addLine(QStringLiteral("2         "), {"1", 500});
  dbf::Table headers, lines, audit;
  xOpenSLTAX(dataFolder(), headers, true, false);
  xOpenSLTAXB(dataFolder(), lines, true, false);
  xOpenSLEVENT(dataFolder(), audit, true, false);
  ASSERT_TRUE(headers.seek(u"2"));
  EXPECT_TRUE(taxDeleteRefusal(headers).contains(u"연동취소"));
  // Held by the service in any other way: cancelled there first.
  for (const char* state : {"발행완료", "수정예정"}) {
    // The change is committed while the record is still locked, so the lock is not given up before
    // the new state is written. Document 2 stays the current row, and the refusal is read from it.
    headers.lockRecord();
    headers.setText(u"SLTAX29", QString::fromUtf8(state));
    headers.commit();
    headers.unlockRecord();
    EXPECT_TRUE(taxDeleteRefusal(headers).contains(u"먼저 전자세금계산서 서비스에서 취소한 후")) << state;
  }
  ASSERT_TRUE(headers.seek(u"1"));
  // The refusal is asked for before the delete, and an empty text means the document may go.
  // Document 1 qualifies with its state "연동예정".
  ASSERT_TRUE(taxDeleteRefusal(headers).isEmpty());
  deleteTaxDocument(headers, lines, audit);
  // The tables are closed before the files are read back the way another program would see them.
  headers.close();
  lines.close();
  audit.close();
  // "-" stands for a row flagged as deleted and "+" for a live one: the deleted row keeps its
  // place in the file.
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", "SLTAX01"), (QStringList{"-1", "+2", "+3", "+4", "+5"}));
  EXPECT_EQ(rowsAsPeerReads("SLTAXB.DBF", QStringList{"SLTAXB01", "SLTAXB02"}),
            (QStringList{"-1|1", "-1|3", "+2|1"}));
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
            QStringList{QStringLiteral("+SLT|삭제|1")});  // the kind field keeps three bytes
}

TEST_F(TaxBookRowsTest, ALinkCancelKeepsTheStateWhenTheServiceRefuses) {
  dbf::Table headers;
  xOpenSLTAX(dataFolder(), headers, true, false);
  ASSERT_TRUE(headers.seek(u"2"));
  // The second argument says whether the service cancelled. On false the state must survive; on
  // true the text becomes the result in SLTAX27 and the state turns to "연동취소".
  recordTaxLinkCancel(headers, false, QStringLiteral("관리번호 없음"));
  EXPECT_EQ(headers.text(u"SLTAX29").trimmed(), QStringLiteral("연동완료"));
  recordTaxLinkCancel(headers, true, QStringLiteral("2024.05.01"));
  headers.close();
  // Index 1 is the second row of the file, document 2.
  EXPECT_EQ(rowsAsPeerReads("SLTAX.DBF", QStringList{"SLTAX01", "SLTAX27", "SLTAX29"})[1],
            QStringLiteral("+2|2024.05.01|연동취소"));
}

}  // namespace
