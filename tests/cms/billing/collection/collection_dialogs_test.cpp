#include "cms/billing/collection/collection_get_dialog.h"
#include "cms/billing/collection/manager_code_dialog.h"
#include "foundation/edit/masked_edit.h"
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
  addBill(u"201402"_s, {{"BCMS01", customer}, {"BCMS02", "P1"}, {"BCMS21", "12"}, {"BCMS96", "50000"}});
  addBill(u"201403"_s, {{"BCMS01", customer}, {"BCMS02", "P1"}, {"BCMS21", "15"}, {"BCMS96", "70000"}});

  TFormSLCashBillGet dialog;
  dialog.Target = {dataFolder(), u"2014.03"_s, u"1"_s, u"P1"_s, customer, QString()};
  dialog.Mode = u"YES"_s;
  dialog.CustomerName = u" 홍길동 "_s;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), u" 수금관리 ( 홍길동 )"_s);
  EXPECT_TRUE(dialog.collectChoice()->button(1)->isEnabled());
  EXPECT_FALSE(dialog.collectChoice()->button(2)->isEnabled());
  EXPECT_TRUE(dialog.collectChoice()->button(1)->isChecked());
  EXPECT_EQ(dialog.dueButton()->text(), u"70,000"_s);

  dialog.tabs()->setCurrentIndex(1);
  EXPECT_FALSE(dialog.cancelChoice()->button(1)->isEnabled());
  EXPECT_TRUE(dialog.cancelChoice()->button(2)->isChecked());

  // A blank memo keeps the dialog open.
  dialog.tabs()->setCurrentIndex(0);
  dialog.amountEdit()->setText(u"70000"_s);
  dialog.saveButton()->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.messageLabel()->text(), u"참고사항을 입력하셔야 합니다"_s);
  dialog.collectMemo()->setText(u"방문수금"_s);
  dialog.saveButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS16"_s, u"SLCMS24"_s}), QStringList{u"70000|12"_s});
}

}  // namespace
