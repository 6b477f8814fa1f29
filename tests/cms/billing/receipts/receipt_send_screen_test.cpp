// The receipt screen offscreen: its lists, ticks, keys and goods settings.
#include "cms/billing/receipts/receipt_send_screen.h"

#include "cms/billing/settings/collection_settings.h"
#include "foundation/excel/excel_export.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/receipts/receipt_fixture.h"
#include "tests/support/next_dialog.h"
#include "tests/support/sheet_peer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

// Adds the screen under test to the receipt folder. As a member of the derived class the screen is
// destroyed before the folder and the peers it works on.
class ReceiptSendScreenTest : public ReceiptFolderTest {
 protected:
  void SetUp() override {
    ReceiptFolderTest::SetUp();
    // The period must be set before the screen is shown, as the tests find the list already filled
    // after show().
    m_screen.yyyymm = kPeriod;
  }

  Qt::CheckState tick(int tab, int row) const {
    return m_screen.model(tab)->item(row, kReceiptTickColumn)->checkState();
  }

  TFormSLCashSend m_screen;
};

// One session is followed from start to end, so each step relies on the ticks and the row left by
// the one before.
TEST_F(ReceiptSendScreenTest, KeysTickJumpAndIssueOnTheActiveTab) {
  startServices();
  addMemberWith(u"1"_s, u"가"_s, u"211-86-12345"_s);
  addMemberWith(u"2"_s, u"나"_s, QString());
  addMemberWith(u"3"_s, u"다"_s, QString(), u"010-1111-2222"_s);
  addReceiptBill(u"1"_s, "11", "1", 11000);
  addReceiptBill(u"2"_s, "11", "1", 2200);
  addReceiptBill(u"3"_s, "11", "2", 3300);
  QStringList jumps;
  // Records the arguments in place of a real jump, joined by bars so that empty ones stay visible.
  m_screen.JumpToRecord = [&](QObject*, const QString& phone, const QString& code, const QString& kind,
                              const QString&, const QString&) {
    jumps.append(phone + u'|' + code + u'|' + kind);
    return true;
  };
  m_screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_screen));
  ASSERT_EQ(m_screen.model(0)->rowCount(), 3);
  // Customer 2 has no registration and so starts ticked, which the yellow background also marks.
  EXPECT_EQ((QList<Qt::CheckState>{tick(0, 0), tick(0, 1), tick(0, 2)}),
            (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
  EXPECT_EQ(m_screen.model(0)->data(m_screen.model(0)->index(1, kReceiptTickColumn), Qt::BackgroundRole)
                .value<QBrush>()
                .color(),
            QColor(Qt::yellow));

  // The space bar ticks the third row out, and F3 hands its number on.
  QTableView* grid = m_screen.grid(0);
  grid->setFocus();
  // The keys act on the current row, so it is placed on customer 3 before the space bar and F3 are
  // sent.
  grid->setCurrentIndex(m_screen.model(0)->index(2, 1));
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(tick(0, 2), Qt::Checked);
  QTest::keyClick(grid, Qt::Key_F3);
  // Phone and kind are empty, and the customer number is handed on with its ten-place padding.
  EXPECT_EQ(jumps, QStringList{u"|         3|"_s});

  // F12 issues the one unticked row; tab 2 lists it after the tab change.
  QTest::keyClick(grid, Qt::Key_F12);
  // Row 0 was the unticked one and leaves the list once issued; the two ticked rows remain.
  EXPECT_EQ(m_screen.model(0)->rowCount(), 2);
  EXPECT_EQ(billsAsPeerReads()[0], u"1|1000-00001||1"_s);
  // The list made anew stands on the row at the place it stood, shown
  // selected, and the space bar ticks that row, after an issue and F5 alike.
  for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_F5}) {
    if (key != Qt::Key_unknown) QTest::keyClick(grid, key);
    const QModelIndexList shown = grid->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(grid->currentIndex().row(), shown[0].row());
    EXPECT_EQ(shown[0].row(), 1);
    const Qt::CheckState before = tick(0, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    // Compares with the state before the key, not a fixed one, since the same check runs in both
    // passes. Row 0 must stay ticked, which shows the key reached the selected row alone.
    EXPECT_NE(tick(0, 1), before);
    EXPECT_EQ(tick(0, 0), Qt::Checked);
    // Puts the cursor back on row 1, so the F5 pass starts from a known place.
    grid->setCurrentIndex(m_screen.model(0)->index(1, 1));
  }
  m_screen.tabs()->setCurrentIndex(1);
  ASSERT_EQ(m_screen.model(1)->rowCount(), 1);
  EXPECT_EQ(m_screen.model(1)->item(0, 10)->text(), u"1000-00001"_s);
  // Issued rows start unticked, so nothing is cancelled unless the user picks it.
  EXPECT_EQ(tick(1, 0), Qt::Unchecked);
}

// On this tab F12 saves the settings instead of issuing, so no service is started here.
TEST_F(ReceiptSendScreenTest, TheGoodsTabShowsTheDefaultsAndSavesWithF12) {
  m_screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_screen));
  m_screen.tabs()->setCurrentIndex(2);
  EXPECT_EQ(m_screen.goodsEdit(1)->text(), u"관리비"_s);
  EXPECT_FALSE(m_screen.dateBox()->isChecked());
  m_screen.goodsEdit(1)->setText(u"회비"_s);
  m_screen.dateBox()->setChecked(true);
  QTest::keyClick(m_screen.goodsEdit(1), Qt::Key_F12);
  // Reads the settings back through the function the batch's goods come from. GCode was not edited
  // and must keep its default; the box is stored as the text "Y".
  const ReceiptGoods goods = readReceiptGoods();
  EXPECT_EQ(goods.GName, u"회비"_s);
  EXPECT_TRUE(goods.GDate);
  EXPECT_EQ(goods.GCode, u"CMS"_s);
  EXPECT_EQ(ini::readValue(cashBillSettingsFile(), u"SET"_s, u"GDate"_s, QString()), u"Y"_s);
}

// The bill is planted as already approved, so tab 2 has one row without any issue run.
TEST_F(ReceiptSendScreenTest, TheSpreadsheetPopUpWritesTheGridOfTheActiveTab) {
  addMemberWith(u"9"_s, u"자"_s, QString());
  addReceiptBill(u"9"_s, "11", "2", 2200, "1", "1000-00009");
  m_screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_screen));
  m_screen.tabs()->setCurrentIndex(1);
  const QString target = dataFolder() + u"/DOC/영수증.xlsx"_s;
  QStringList boxes;
  // Notes each message and answers no, so no box waits for a user. It refers to the local list
  // boxes and is therefore put back right after the export.
  const MessageBoxAnswerer previous = installMessageBoxAnswerer([&](MessageBoxKind, const QString& message) {
    boxes.append(message);
    return false;
  });
  // Must be registered before ExportClick opens the dialog. It fills in the target, saves, and
  // then closes the dialog with reject().
  onNextDialog([&](QDialog& dialog) {
    auto& form = static_cast<TFormDBF2Excel&>(dialog);
    form.TargetFileName = target;
    form.SaveToExcel();
    form.reject();
  });
  m_screen.ExportClick();
  installMessageBoxAnswerer(previous);
  const QJsonArray rows = sheetAsPeerReads(target);
  // One heading row and one bill. Column 10 is the receipt number in the sheet as it is in the
  // grid.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][10].toString(), u"영수번호"_s);
  EXPECT_EQ(rows[1][10].toString(), u"1000-00009"_s);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().startsWith(u"작업을 정상적으로 완료하였습니다."_s)) << boxes.last().toStdString();
}

}  // namespace
