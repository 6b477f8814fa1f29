/*
 * Drives the collection dialogs as a user would, by keys, clicks and button presses, and checks
 * both what they show and what they leave in the tables. The dialogs on a bill are given their
 * target and mode through public fields before show, and the tests wait for the window before they
 * touch it. A successful save closes the dialog with Accepted; a refused one leaves it open with a
 * message.
 */
#include "cms/billing/collection/bill_amount_box.h"
#include "cms/billing/collection/bill_dialogs.h"
#include "cms/billing/collection/collection_get_dialog.h"
#include "cms/billing/collection/manager_code_dialog.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/billing_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

TEST(ManagerCodeDialog, ClosesWithOkOnlyOnTheWholeCode) {
  TFormSLMessageGet dialog(u"12345678"_s);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // One character short of the code does nothing. The eighth key closes the dialog by itself, with
  // no button pressed.
  QTest::keyClicks(dialog.codeEdit(), u"1234567"_s);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.codeEdit()->echoMode(), QLineEdit::Password);
  QTest::keyClicks(dialog.codeEdit(), u"8"_s);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  // Without a code set, nothing typed opens the manager mode.
  TFormSLMessageGet none{QString()};
  none.show();
  QTest::keyClicks(none.codeEdit(), u"12345678"_s);
  EXPECT_TRUE(none.isVisible());
}

class CollectionGetDialogTest : public BillingFolderTest {};

TEST_F(CollectionGetDialogTest, AFailedBillBesideACollectedOneOffersOneMonthEachWay) {
  const QString customer = xPadLeft(u"1", 10);
  addMember(u"1"_s, {{"SLCMS16", "0"}});
  // February is already collected (12) and March has failed (15), so each month allows just one of
  // the two actions.
  addBill(u"201402"_s, {{"BCMS01", customer}, {"BCMS02", "P1"}, {"BCMS21", "12"}, {"BCMS96", "50000"}});
  addBill(u"201403"_s, {{"BCMS01", customer}, {"BCMS02", "P1"}, {"BCMS21", "15"}, {"BCMS96", "70000"}});

  TFormSLCashBillGet dialog;
  dialog.Target = {dataFolder(), u"2014.03"_s, u"1"_s, u"P1"_s, customer, QString()};
  dialog.Mode = u"YES"_s;
  dialog.CustomerName = u" 홍길동 "_s;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), u" 수금관리 ( 홍길동 )"_s);
  // Button 1 stands for the target month and button 2 for the month before. Only March can be
  // collected, so it is preselected and its 70,000 is shown.
  EXPECT_TRUE(dialog.collectChoice()->button(1)->isEnabled());
  EXPECT_FALSE(dialog.collectChoice()->button(2)->isEnabled());
  EXPECT_TRUE(dialog.collectChoice()->button(1)->isChecked());
  EXPECT_EQ(dialog.dueButton()->text(), u"70,000"_s);

  dialog.tabs()->setCurrentIndex(1);
  // The second tab is the mirror image: only February's collection can be cancelled.
  EXPECT_FALSE(dialog.cancelChoice()->button(1)->isEnabled());
  EXPECT_TRUE(dialog.cancelChoice()->button(2)->isChecked());

  // A blank memo keeps the dialog open.
  dialog.tabs()->setCurrentIndex(0);
  // The amount is filled in first, so that the missing memo is the only thing left to refuse. The
  // refusal appears in the dialog's label, and the same dialog can then be completed and saved.
  dialog.amountEdit()->setText(u"70000"_s);
  dialog.saveButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.messageLabel()->text(), u"참고사항을 입력하셔야 합니다"_s);
  dialog.collectMemo()->setText(u"방문수금"_s);
  dialog.saveButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The save reaches the member's row too: SLCMS16 goes from 0 to the collected 70000.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS16"_s, u"SLCMS24"_s}), QStringList{u"70000|12"_s});
}

TEST_F(CollectionGetDialogTest, TheSummaryShowsTwelveDaysAndTheAdjustmentExcludesANilDue) {
  addMember(u"1"_s, {{"SLCMS21", "11"}});
  for (int day = 1; day <= 12; ++day)
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", u"P%1"_s.arg(day)},
                          {"BCMS06", QString::number(day).rightJustified(2, u'0')}, {"BCMS21", "10"},
                          {"BCMS20", "1"}, {"BCMS07", "1000"}, {"BCMS13", "500"}, {"BCMS96", "1500"}});
  TFormSLCashBillSum summary(dataFolder(), u"201403"_s);
  const QList<QLabel*> days = summary.dayLabels();
  EXPECT_TRUE(days[9]->text().startsWith(u"10일 "_s));
  EXPECT_TRUE(days[10]->text().startsWith(u"기타 "_s));
  EXPECT_TRUE(days[11]->text().startsWith(u"합계 "_s));
  EXPECT_EQ(days[11]->styleSheet(), u"color: blue"_s);

  TFormSLCashBillZoe adjust;
  // The discriminator is empty because these bills were added without BCMS23; P3 alone picks the
  // row.
  adjust.Bill = {dataFolder(), u"2014.03"_s, u"P3"_s, QString()};
  adjust.CustomerName = u"홍길동"_s;
  adjust.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&adjust));
  ASSERT_TRUE(adjust.saveButton()->isEnabled());
  // The bill's 1000 and 500 less 1500 leave a due of 0, which also sets BCMS20 to 0. P3 is the
  // third row added, hence index 2 below.
  adjust.adjustmentEdit()->setText(u"-1500"_s);
  adjust.saveButton()->click();
  EXPECT_EQ(adjust.result(), QDialog::Accepted);
  EXPECT_EQ(adjust.dueLabel()->text(), u"0"_s);
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS02"_s, u"BCMS96"_s, u"BCMS20"_s}).at(2),
            u"P3|0|0"_s);
}

// A click selects the adjustment, so what is typed replaces it whole: a
// minus sign first makes it negative, and an amount the bill cannot hold
// is refused with its range instead of losing a digit.
TEST_F(CollectionGetDialogTest, AClickSelectsTheAdjustmentAndANegativeOneIsTypedAsWritten) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", "P1"}, {"BCMS21", "10"}, {"BCMS20", "1"},
                        {"BCMS07", "60000"}, {"BCMS13", "0"}, {"BCMS97", "0"}, {"BCMS96", "60000"}});
  struct Case {
    QString typed;
    QString saved;  // BCMS97|BCMS96, or "" when refused
  };
  // The cases share one bill and their order matters. The due is worked out afresh from the 60000
  // and not from the last result, so -7 gives 59993 although the case before left 0. The refused
  // third case must still find those values.
  for (const Case& c : {Case{u"-60000"_s, u"-60000|0"_s}, Case{u"-7"_s, u"-7|59993"_s},
                        Case{u"12345678"_s, QString()}}) {
    SCOPED_TRACE(c.typed.toStdString());
    TFormSLCashBillZoe adjust;
    adjust.Bill = {dataFolder(), u"2014.03"_s, u"P1"_s, QString()};
    adjust.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&adjust));
    QTest::mouseClick(adjust.adjustmentEdit(), Qt::LeftButton, {}, adjust.adjustmentEdit()->rect().center());
    // The qualified call reads the text the line edit itself holds, whatever text() the edit's own
    // class offers. Both sides are trimmed, so padding does not count.
    EXPECT_EQ(adjust.adjustmentEdit()->selectedText().trimmed(), adjust.adjustmentEdit()->QLineEdit::text().trimmed());
    QTest::keyClicks(adjust.adjustmentEdit(), c.typed);
    // Has to exist before F12 is pressed, since the refusal comes as a message box; it records the
    // box, and the test reads the message from it.
    ScriptedMessageBoxes boxes;
    QTest::keyClick(&adjust, Qt::Key_F12);
    if (c.saved.isEmpty()) {
      EXPECT_TRUE(adjust.isVisible());
      ASSERT_EQ(boxes.shown().size(), 1);
      EXPECT_EQ(boxes.shown()[0].message, u"조정금액은 -999,999원부터 9,999,999원까지입니다"_s);
      EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS97"_s, u"BCMS96"_s}), QStringList{u"-7|59993"_s});
      continue;
    }
    EXPECT_EQ(adjust.result(), QDialog::Accepted);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS97"_s, u"BCMS96"_s}), QStringList{c.saved});
  }
}

TEST_F(CollectionGetDialogTest, AnExtraWithdrawalOfTenThousandIsASecondPlannedRow) {
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", "P1"}, {"BCMS21", "15"}, {"BCMS96", "30000"}});
  TFormSLCashBillAdd add;
  add.Bill = {dataFolder(), u"2014.03"_s, u"P1"_s, QString()};
  add.Mode = u"ADD"_s;
  // The method chosen here is what the new row carries in BCMS51, while the first bill keeps its
  // blank one.
  add.Method = u"4"_s;
  add.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
  EXPECT_EQ(add.memoEdit()->text(), u"<추가출금>"_s);
  // Typed with a thousands comma; the row below holds the plain 10000. The first bill stays as it
  // was, and the new one is planned (10) with BCMS32 set to 1.
  add.amountEdit()->setText(u"10,000"_s);
  add.saveButton()->click();
  EXPECT_EQ(add.result(), QDialog::Accepted);
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS96"_s, u"BCMS32"_s, u"BCMS51"_s}),
            (QStringList{u"P1|15|30000||"_s, u"P1|10|10000|1|4"_s}));
}

}  // namespace
