/*
 * Operates the deposit window and its two dialogs and checks grids, captions, message boxes and
 * table rows. SetUp stores two applied and two open deposits, which the window shows on its first
 * and second tab, each with a footer row holding the sum. Dialogs are modal, so a test queues its
 * work with onDialog before calling the command that opens the dialog. Commands act on the current
 * row, which the tests therefore set first.
 */
#include "cms/billing/deposits/deposit_dialogs.h"
#include "cms/billing/deposits/deposit_screen.h"
#include "foundation/edit/masked_edit.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/deposits/deposit_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace Qt::StringLiterals;

// A cell without an item reads as empty, and padding is trimmed so that the expected texts stay
// short.
QString cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text().trimmed() : QString();
}

// Runs work on the modal dialog of type Dialog as soon as it is up.
template <typename Dialog>
void onDialog(std::function<void(Dialog&)> work) {
  // The timer fires inside the event loop of the dialog, so onDialog has to be called before the
  // dialog opens. work may capture the test's locals by reference, as they outlive the modal call.
  QTimer::singleShot(0, [work] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    work(*dialog);
  });
}

}  // namespace

class DepositScreenTest : public DepositFolderTest {
 protected:
  void SetUp() override {
    DepositFolderTest::SetUp();
    day = thisPeriod("yyyy.MM.dd");
    // Id, state, amount, sequence and memo. The applied ones add up to 80,000, the open ones to
    // 29,999 - 5,000 = 24,999.
    const QList<std::tuple<const char*, const char*, const char*, const char*, const char*>> deposits{
        {"U1", "11", "50000", "1", ""},          {"U2", "11", "30000", "2", ""},
        {"U3", "13", "29999", "3", ""},          {"U3", "13", "-5000", "4", "<입금취소>"}};
    for (const auto& [id, state, amount, sequence, memo] : deposits)
      addRow("SLCMSP.DBF", {{"SLCMSP03", day},
                            {"SLCMSP04", QString::fromLatin1(state)},
                            {"SLCMSP05", QString::fromLatin1(amount)},
                            {"SLCMSP06", QString::fromUtf8(memo)},
                            {"SLCMSP08", QString::fromLatin1(sequence)},
                            {"SLCMSP11", u"11 농협"_s},
                            {"SLCMSP51", u"2"_s},
                            {"SLCMSP91", QString::fromLatin1(id)}});
    // U2's confirmation has gone out already.
    addRow("SLTRANS.DBF", {{"SLTR02", u"U2"_s}, {"SLTR04", u"11"_s}, {"SLTR11", day}, {"SLTR12", u"2"_s}});
  }

  QString day;
};

TEST_F(DepositScreenTest, TabsListAppliedAndOpenDepositsWithTicksSumsAndCaptions) {
  TFormSLVirtStat screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  // The first caption carries the month shown, the second the number of open deposits without the
  // footer.
  EXPECT_EQ(screen.tabs()->tabText(0), u" 1.입금내역("_s + thisPeriod("yyyy.MM") + u") "_s);
  EXPECT_EQ(screen.tabs()->tabText(1), u" 2.미처리내역(2) "_s);

  QTableWidget* applied = screen.grid(0);
  // Two deposits and the footer.
  ASSERT_EQ(applied->rowCount(), 3);
  EXPECT_EQ(applied->columnCount(), 20);
  EXPECT_EQ(cell(applied, 0, 12), u"홍길동"_s);
  EXPECT_EQ(cell(applied, 0, 14), u"선택"_s);
  // U1 still awaits its notice and starts ticked. U2 is in the notice log already, so its cell
  // offers no tick box.
  EXPECT_EQ(applied->item(0, 14)->checkState(), Qt::Checked);
  EXPECT_FALSE(applied->item(1, 14)->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(cell(applied, 2, 4), u"80,000"_s);
  // The space bar toggles the tick and moves on.
  applied->setFocus();
  applied->setCurrentCell(0, 1);
  QTest::keyClick(applied, Qt::Key_Space);
  EXPECT_EQ(applied->item(0, 14)->checkState(), Qt::Unchecked);
  EXPECT_EQ(applied->currentRow(), 1);

  screen.tabs()->setCurrentIndex(1);
  QTableWidget* open = screen.grid(1);
  ASSERT_EQ(open->rowCount(), 3);
  EXPECT_EQ(open->columnCount(), 16);
  EXPECT_EQ(cell(open, 1, 5), u"<입금취소>"_s);
  EXPECT_EQ(cell(open, 2, 4), u"24,999"_s);

  // Both open deposits belong to customer 3. Search(false) finds the first and Search(true) moves
  // on to the next. A third search has no match left, returns false and turns the label red.
  screen.searchBox()->setText(u"/3"_s);
  EXPECT_TRUE(screen.Search(false));
  EXPECT_EQ(open->currentRow(), 0);
  EXPECT_TRUE(screen.Search(true));
  EXPECT_EQ(open->currentRow(), 1);
  EXPECT_FALSE(screen.Search(true));
  EXPECT_EQ(screen.searchLabel()->styleSheet(), u"color: red"_s);

  // Last month lists nothing but the footer.
  screen.tabs()->setCurrentIndex(0);
  // The stored deposits are dated today, so stepping back a month leaves just the footer.
  screen.StepMonth(-1);
  EXPECT_EQ(applied->rowCount(), 1);
}

TEST_F(DepositScreenTest, AnOpenDepositIsCompletedByHandWithAMemo) {
  ScriptedMessageBoxes boxes;
  TFormSLVirtStat screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.tabs()->setCurrentIndex(1);
  // Row 1 is the cancellation of -5,000.
  screen.grid(1)->setCurrentCell(1, 1);
  QStringList shown;
  // The first save has a blank memo and is refused with a message. The dialog stays open, so the
  // second save can go through.
  onDialog<TFormSLVirtHandy>([&](TFormSLVirtHandy& dialog) {
    for (int i = 0; i < 5; ++i) shown.append(dialog.field(i)->text().trimmed());
    dialog.memoEdit()->setText(u"  "_s);
    dialog.saveButton()->click();
    dialog.memoEdit()->setText(u"현금으로 환불"_s);
    dialog.saveButton()->click();
  });
  screen.HandyClick();
  // The last two fields are empty because this deposit was stored without an account number or a
  // depositor.
  EXPECT_EQ(shown, (QStringList{day, u"-5,000"_s, u"11 농협"_s, QString(), QString()}));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"참고사항을 입력하셔야 합니다"_s);
  // The caption and the grid are refreshed after the save: one open deposit is left, plus the
  // footer.
  EXPECT_EQ(screen.tabs()->tabText(1), u" 2.미처리내역(1) "_s);
  EXPECT_EQ(screen.grid(1)->rowCount(), 2);
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP04", "SLCMSP06"}).last(), u"+11|현금으로 환불"_s);
}

TEST_F(DepositScreenTest, TheDateDialogRefusesAnIncompleteDateWithTheFormatMessage) {
  ScriptedMessageBoxes boxes;
  TFormSLVirtStat screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  QString proposed;
  onDialog<TFormSLVirtGet>([&](TFormSLVirtGet& dialog) {
    proposed = dialog.dateEdit()->text();
    // The day is missing, so F12 must bring up the format message instead of starting a query.
    dialog.dateEdit()->setText(u"2024.05"_s);
    QTest::keyClick(&dialog, Qt::Key_F12);
  });
  screen.DateQueryClick();
  EXPECT_EQ(proposed, day);
  ASSERT_EQ(boxes.shown().size(), 1);
  // Only the beginning is compared, so whatever follows the typed part of the date is not fixed by
  // the test.
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"가상계좌의 입금확인일 날짜형식은 yyyymmdd 입니다 ( 2024.05"_s))
      << boxes.shown()[0].message.toStdString();
}

TEST_F(DepositScreenTest, CustomerAndAccountCommandsGoByTheDepositsMember) {
  // No member has the id U9, which gives the commands a deposit they cannot trace to anyone.
  addRow("SLCMSP.DBF", {{"SLCMSP03", day}, {"SLCMSP04", u"13"_s}, {"SLCMSP05", u"700"_s}, {"SLCMSP08", u"9"_s},
                        {"SLCMSP51", u"2"_s}, {"SLCMSP91", u"U9"_s}});
  ScriptedMessageBoxes boxes;
  TFormSLVirtStat screen;
  QStringList jumps;
  screen.JumpToRecord = [&](QObject*, const QString&, const QString& code, const QString& kind, const QString&,
                            const QString&) {
    jumps.append(kind + u':' + code);
    return true;
  };
  QStringList looked;
  // Returning false stands for a failed look-up, which leads to the first of the two message boxes
  // below.
  screen.AccountLookup = [&](MemberAccountInfo& info) {
    looked.append(info.uniqueId);
    return false;
  };
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.tabs()->setCurrentIndex(1);
  QTableWidget* open = screen.grid(1);
  // The two open deposits from SetUp, the one of U9 and the footer.
  ASSERT_EQ(open->rowCount(), 4);

  open->setCurrentCell(0, 1);  // U3's deposit
  screen.InfoClick();
  screen.BankClick();
  open->setCurrentCell(2, 1);  // U9 is no member's id
  screen.InfoClick();
  screen.BankClick();
  // The jump uses the customer number found through the id, here 3 for U3. U9 reaches neither
  // hook.
  EXPECT_EQ(jumps, QStringList{u"M:3"_s});
  EXPECT_EQ(looked, QStringList{u"U3"_s});
  // The first box comes from U3's failed account look-up, the second from U9, for whom no member
  // id is found.
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, u"계좌정보가 존재하지 않습니다"_s);
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(u"개인고유번호(SLCMS91)가 공백이라서 처리가 안됩니다.고객지원실(☏"_s));
}
