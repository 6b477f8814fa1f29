// A member's history as the member screen lists it: views, filters,
// totals, the stored total paid over a long history, and the delete with
// its right and audit row.
#include "cms/members/member/member_history.h"

#include "foundation/audit/audit_log.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"

#include <QDir>

namespace {

// Adds an audit table to the member folder and writes history rows directly, so that a test sets
// the month, method, code and amount that the views sort, pick and sum by.
class MemberHistoryTest : public CmsMemberFolderTest {
 protected:
  void SetUp() override {
    CmsMemberFolderTest::SetUp();
    dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  }

  static qint64 addEvent(const QString& customer, const char* month, const char* method, const char* code,
                         qint64 amount, const QString& account = QString()) {
    // The returned record number is what deleteHistoryRow takes and what HistoryRow::recNo later
    // shows.
    return addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(customer, 10)},
                                 {"SLCMSP07", QString::fromLatin1(month)},
                                 {"SLCMSP51", QString::fromLatin1(method)},
                                 {"SLCMSP04", QString::fromLatin1(code)},
                                 {"SLCMSP05", QString::number(amount)},
                                 {"SLCMSP12", account}});
  }

  static QStringList codes(const HistoryList& list) {
    QStringList out;
    for (const HistoryRow& row : list.rows) out << row.month + u'/' + row.code;
    return out;
  }
};

TEST_F(MemberHistoryTest, ViewsListTheirMethodInMonthOrderWithTheirTotals) {
  addEvent(QStringLiteral("7"), "2024.03", "1", "11", 10000);
  addEvent(QStringLiteral("7"), "2024.01", "1", "21", 0);
  addEvent(QStringLiteral("7"), "2024.02", "1", "15", 10000);
  addEvent(QStringLiteral("7"), "2024.02", "2", "13", 5000);
  addEvent(QStringLiteral("7"), "2024.04", "2", "13", -5000);
  addEvent(QStringLiteral("7"), "2024.04", "4", "12", 3000);
  // 77 contains 7, so a partial comparison of the customer number would bring 99999 into the
  // totals.
  addEvent(QStringLiteral("77"), "2024.01", "1", "11", 99999);  // another member

  const HistoryList all = readMemberHistory(dataFolder(), QStringLiteral("7"), HistoryView::All, {});
  // Rows are added out of month order and come back sorted; within a month they keep the order
  // they were added in, such as 15 before 13 in 2024.02.
  EXPECT_EQ(codes(all), QStringList({"2024.01/21", "2024.02/15", "2024.02/13", "2024.03/11", "2024.04/13", "2024.04/12"}));
  // The sum is 10000 of code 11 and 3000 of code 12; the 10000 of code 15 is listed but not
  // summed, and the two rows of code 13 cancel out.
  EXPECT_EQ(all.total, 13000);  // paid events only

  struct Case {
    HistoryView view;
    HistoryFilter filter;
    QStringList listed;
    qint64 total;
  };
  // Bank takes method 1, Virtual 2 and Cash 4; no row has method 3, so Card is empty. The first
  // filter flag leaves the code 21 row out of the Bank case, and the second keeps just codes 11
  // and 12 in the All case.
  const QList<Case> cases{
      {HistoryView::All, {false, true}, {"2024.03/11", "2024.04/12"}, 13000},
      {HistoryView::Bank, {true, false}, {"2024.02/15", "2024.03/11"}, 10000},
      {HistoryView::Virtual, {}, {"2024.02/13", "2024.04/13"}, 0},  // the cancellation lowers it
      {HistoryView::Card, {}, {}, 0},
      {HistoryView::Cash, {}, {"2024.04/12"}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.view));
    const HistoryList list = readMemberHistory(dataFolder(), QStringLiteral("7"), c.view, c.filter);
    EXPECT_EQ(codes(list), c.listed);
    EXPECT_EQ(list.total, c.total);
  }
}

TEST_F(MemberHistoryTest, ALongHistoryListsAThousandRowsButTheStoredTotalCoversAll) {
  // The old total of 5 shows that storeTotalPaid replaces the stored value: the result is 120000,
  // not 120005.
  addMember(QStringLiteral("8"), {{"SLCMS16", QStringLiteral("5")}});
  {
    dbf::Table history;
    history.setTableName(dataPath("SLCMSP.DBF"));
    history.open();
    for (int i = 0; i < 1200; ++i) {
      history.append();
      history.setText(u"SLCMSP01", xPadLeft(QStringLiteral("8"), 10));
      // i / 100 runs from 0 to 11, so each month from 2024.01 to 2024.12 gets 100 rows.
      history.setText(u"SLCMSP07", QStringLiteral("2024.%1").arg(1 + i / 100, 2, 10, QChar(u'0')));
      history.setText(u"SLCMSP04", i % 2 ? QStringLiteral("11") : QStringLiteral("12"));
      history.setNumber(u"SLCMSP05", 100);
      history.commit();
    }
  }
  const HistoryList list = readMemberHistory(dataFolder(), QStringLiteral("8"), HistoryView::All, {});
  EXPECT_EQ(list.rows.size(), historyRowLimit);
  // The list's total sums the rows it holds, 1000 times 100, while storeTotalPaid goes through the
  // whole 1200.
  EXPECT_EQ(list.total, 100000);
  EXPECT_EQ(storeTotalPaid(dataFolder(), QStringLiteral("8")), 120000);
  dbf::Table members;
  members.setTableName(dataPath("SLCMS.DBF"));
  members.open();
  members.goTop();
  EXPECT_EQ(members.number(u"SLCMS16"), 120000);
  EXPECT_EQ(storeTotalPaid(dataFolder(), QStringLiteral("9")), 0);  // no member row: nothing written
  EXPECT_EQ(rowsAsPeerReads("SLCMS.DBF", "SLCMS01").size(), 1);
}

TEST_F(MemberHistoryTest, DeletingAnEventNeedsTheRightAndLeavesAnAuditRow) {
  const qint64 kept = addEvent(QStringLiteral("5"), "2024.01", "1", "11", 100);
  const qint64 gone = addEvent(QStringLiteral("5"), "2024.02", "1", "11", 200);
  ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
  ini::writeValues(home() + QStringLiteral("LOG/SLUSER.INI"), {{QStringLiteral("PASS"), QStringLiteral("PassNoUse"), QStringLiteral("N")}});
  ini::writeValues(home() + QStringLiteral("LOG/SLSTRING.INI"), {{QStringLiteral("PASS"), QStringLiteral("DEL"), QStringLiteral("N")}});
  // With DEL at N the delete is refused and neither table changes: the row stays live and the
  // audit table empty.
  EXPECT_EQ(deleteHistoryRow(dataFolder(), gone), HistoryDelete::NoRight);
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", "SLCMSP07"), QStringList({"+2024.01", "+2024.02"}));
  EXPECT_TRUE(rowsAsPeerReads("SLEVENT.DBF", "SLEVENT03").isEmpty());

  ini::writeValues(home() + QStringLiteral("LOG/SLSTRING.INI"), {{QStringLiteral("PASS"), QStringLiteral("DEL"), QStringLiteral("Y")}});
  EXPECT_EQ(deleteHistoryRow(dataFolder(), gone), HistoryDelete::Deleted);
  // The minus marks a deleted row. It stays in the file, so the record numbers of other rows do
  // not shift, and a second delete of the same number gives NoRow.
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", "SLCMSP07"), QStringList({"+2024.01", "-2024.02"}));
  EXPECT_EQ(rowsAsPeerReads("SLEVENT.DBF", QStringList{"SLEVENT03", "SLEVENT04", "SLEVENT05"}),
            QStringList({"+CMS|삭제|5"}));
  EXPECT_EQ(deleteHistoryRow(dataFolder(), gone), HistoryDelete::NoRow);
  EXPECT_EQ(deleteHistoryRow(dataFolder(), 0), HistoryDelete::NoRow);
  EXPECT_EQ(readMemberHistory(dataFolder(), QStringLiteral("5"), HistoryView::All, {}).rows.first().recNo, kept);
}

TEST_F(MemberHistoryTest, ExportedCellsMaskAccountAndCardNumbers) {
  HistoryRow row;
  row.recNo = 12;
  row.code = QStringLiteral("11");
  row.method = QStringLiteral("3");
  row.amount = 1234567;
  row.account = QStringLiteral("1234-5678-9012-3456");
  // Masking hides the first four digits of this card number and the first two of the bank account
  // below; the rest stays readable. The row number is padded to 4 places and the amount to 10.
  EXPECT_EQ(historyCells(HistoryView::Card, row, 3, true),
            QStringList({"   3", "", "완료", " 1,234,567", "", "", "", "****-5678-9012-3456", "", "12"}));
  row.method = QStringLiteral("1");
  row.account = QStringLiteral("123-45-678");
  EXPECT_EQ(historyCells(HistoryView::All, row, 1, true)[9], u"**3-45-678");
  EXPECT_EQ(historyCells(HistoryView::All, row, 1, false)[9], u"123-45-678");
  // Headings and cells come from separate functions, so their counts must agree or the columns
  // shift. Bank headings are checked against Cash cells because the two views have the same number
  // of columns.
  EXPECT_EQ(historyColumns(HistoryView::All).size(), historyCells(HistoryView::All, row, 1).size());
  EXPECT_EQ(historyColumns(HistoryView::Bank).size(), historyCells(HistoryView::Cash, row, 1).size());
}

}  // namespace
