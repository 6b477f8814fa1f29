/*
 * Drives the two payment history windows as a user would and reads their grids, the total and the
 * exported workbook. Payments are first added to the history table, then a window gets its TabCode
 * or CustomerNo, is shown, and is worked by tab changes, check boxes or keys. The windows read
 * those properties when they load, so the tests set them before show().
 */
#include "cms/billing/collection/member_payments_screen.h"
#include "cms/billing/collection/payment_history_screen.h"
#include "foundation/excel/excel_export.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/sheet_peer.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

class PaymentHistoryScreenTest : public BillingFolderTest {};

// SLCMSP51 separates the tabs: "1" goes to the first and "2" to the second. Of the four payments
// on the first tab only states 11 and 12 are listed at the start.
TEST_F(PaymentHistoryScreenTest, OpensOnTheCallersTabAndTheRangeNarrowsTheFirst) {
  addMember(u"7"_s, {{"SLCMS03", "홍길동"}});
  for (const char* state : {"11", "15", "12", "15"})
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(u"7", 10)}, {"SLCMSP51", "1"}, {"SLCMSP04", state},
                          {"SLCMSP07", "2014.03"}, {"SLCMSP03", "2014.03.20"}, {"SLCMSP12", "12345678"}});
  addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(u"7", 10)}, {"SLCMSP51", "2"}, {"SLCMSP04", "11"},
                        {"SLCMSP12", "12345678"}, {"SLCMSP91", "U7"}});

  TFormSLCashAll screen;
  screen.TabCode = u"1"_s;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  EXPECT_EQ(screen.tabs()->currentIndex(), 0);
  ASSERT_EQ(screen.model(0)->rowCount(), 2);
  EXPECT_EQ(screen.model(0)->cellText(0, 6), u"홍길동"_s);
  // The first tab masks the leading two digits of the number, while the second tab further down
  // shows the same number in full.
  EXPECT_EQ(screen.model(0)->cellText(0, 11), u"**345678"_s);

  PaymentHistoryRange failed{u"2014.03"_s, u"2014.03"_s, u"2014.03.01"_s, u"2014.03.31"_s};
  // With these two switches off only the failed payments remain, which are the two rows in state
  // 15.
  failed.C041 = failed.C042 = u"N"_s;
  screen.setRange(failed);
  // The test reloads the tab explicitly after handing over the new range.
  screen.LoadTab();
  ASSERT_EQ(screen.model(0)->rowCount(), 2);
  EXPECT_EQ(screen.model(0)->cellText(1, 2), u"실패"_s);

  screen.tabs()->setCurrentIndex(1);
  // The range still excludes completed payments, yet this row in state 11 and without a month is
  // listed: the range does not apply here.
  ASSERT_EQ(screen.model(1)->rowCount(), 1);
  EXPECT_EQ(screen.model(1)->cellText(0, 8), u"U7"_s);
  EXPECT_EQ(screen.model(1)->cellText(0, 11), u"12345678"_s);
}

TEST_F(PaymentHistoryScreenTest, OneMembersPaymentsFollowTheTwoFilters) {
  const QString customer = xPadLeft(u"7", 10);
  addMember(u"7"_s);
  const std::pair<const char*, const char*> events[] = {{"11", "30000"}, {"15", "30000"}, {"12", "20000"}, {"16", "0"}};
  for (const auto& [state, amount] : events)
    addRow("SLCMSP.DBF", {{"SLCMSP01", customer}, {"SLCMSP51", "1"}, {"SLCMSP04", state}, {"SLCMSP05", amount},
                          {"SLCMSP07", "2014.03"}});
  TFormSLCashPri screen;
  screen.CustomerNo = customer;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  EXPECT_EQ(screen.grid()->rowCount(), 4);
  // Only the completed 30,000 and the collected 20,000 count. The failed 30,000 is left out, or
  // the total would be 80,000.
  EXPECT_EQ(screen.totalLabel()->text().simplified(), u"합계 50,000"_s);
  // The first filter drops the row with amount 0, leaving three.
  screen.amountsBox()->click();
  EXPECT_EQ(screen.grid()->rowCount(), 3);
  // Both filters now act together, and the failed payment goes as well. The rows left are states
  // 11 and 12, so row 1 carries the word for collected.
  screen.completedBox()->click();
  EXPECT_EQ(screen.grid()->rowCount(), 2);
  EXPECT_EQ(screen.grid()->item(1, 2)->text(), u"수금"_s);
  QTest::keyClick(screen.grid(), Qt::Key_Escape);
  EXPECT_FALSE(screen.isVisible()) << "Esc leaves the history open";
}

TEST_F(PaymentHistoryScreenTest, BothScreensExportTheirListIntoTheDocumentFolder) {
  const QString customer = xPadLeft(u"7"_s, 10);
  addMember(u"7"_s, {{"SLCMS03", "홍길동"}});
  for (const char* state : {"11", "12"})
    addRow("SLCMSP.DBF", {{"SLCMSP01", customer}, {"SLCMSP51", "1"}, {"SLCMSP04", state}, {"SLCMSP05", "30000"},
                          {"SLCMSP07", "2014.03"}, {"SLCMSP12", "12345678"}});
  TFormSLCashAll all;
  all.TabCode = u"1"_s;
  all.show();
  TFormSLCashPri one;
  one.CustomerNo = customer;
  one.show();
  // Ends the exported file's name, for example "-24-05-07" for 7 May 2024.
  const QString day = QDate::currentDate().toString(u"-yy-MM-dd"_s);
  const std::tuple<const char*, std::function<void()>, const char*> cases[] = {
      {"all", [&] { QTest::keyClick(&all, Qt::Key_F10); }, "DOC/PELNOR-전체수납이력"},
      {"one", [&] { one.ExcelClick(); }, "DOC/PELNOR-CMS출금내역"}};
  for (const auto& [name, run, file] : cases) {
    SCOPED_TRACE(name);
    ScriptedMessageBoxes boxes;
    // Must be set up before run(), because the export dialog is modal and run() does not return
    // until it closes. reject() closes it once the sheet is saved.
    onNextDialog([](QDialog& form) {
      static_cast<TFormDBF2Excel&>(form).SaveToExcel();
      form.reject();
    });
    run();
    const QJsonArray sheet = sheetAsPeerReads(home() + QString::fromUtf8(file) + day + u".xlsx"_s);
    EXPECT_EQ(sheet.size(), 3);  // the headings and both payments
  }
}

}  // namespace
