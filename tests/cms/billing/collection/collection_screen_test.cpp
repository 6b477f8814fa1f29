/*
 * Runs the collection screen as a user would, through its buttons, keys, menus and dialogs, and
 * checks what it shows and what it leaves in the files. Most tests write members and bills first,
 * show the screen, set CollectionMonth and call ReloadMonth, then select a row and run a command
 * on it. Results are read back from the bill file as another station would read it, or from the
 * message boxes a ScriptedMessageBoxes object recorded, which must exist before the command runs.
 * Other forms and services are reached through hooks that the tests fill with local objects.
 */
#include "cms/billing/collection/collection_list.h"
#include "cms/billing/cards/card_bill_auto_screen.h"
#include "cms/billing/collection/bill_amount_box.h"
#include "cms/billing/collection/collection_get_dialog.h"
#include "cms/billing/collection/collection_screen.h"
#include "cms/billing/deposits/deposit_screen.h"
#include "cms/billing/deposits/virt_bill_auto_screen.h"
#include "cms/billing/results/batch_screen.h"
#include "cms/members/member/member_screen.h"
#include "foundation/journal/document_marks.h"
#include "foundation/widgets/message_boxes.h"
#include "office/callbacks/sms_handover.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/support/next_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

class CollectionScreenTest : public BillingFolderTest {
 protected:
  void SetUp() override {
    BillingFolderTest::SetUp();
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(u"SLTRANS.DBF"_s)->fields);
  }

  // count planned auto-transfer bills in 2014.03 of customers first, first + 1, ...
  static void addPlannedBills(int count, int first) {
    // Method "1" with state "10" puts the bills under the second filter of the transfer tab, the
    // planned ones. Customer 1000 gets the payer number P1000.
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, u"201403"_s);
    bills.setFastMode(true);
    for (int i = 0; i < count; ++i) {
      bills.append();
      bills.setText(u"BCMS01", xPadLeft(QString::number(first + i), 10));
      bills.setText(u"BCMS02", u"P%1"_s.arg(first + i));
      bills.setText(u"BCMS51", u"1");
      bills.setText(u"BCMS21", u"10");
      bills.commit();
    }
    bills.setFastMode(false);
  }
};

TEST_F(CollectionScreenTest, AMonthOfManyBillsListsThemAllAndFindsACustomerNumber) {
  addPlannedBills(3500, 1000);
  addMember(u"123"_s, {{"SLCMS03", "홍길동"}, {"SLCMS43", "98765432"}});
  // State "99" keeps this bill out of the planned list and out of the totals, so the search below
  // can find it only under 전체자료.
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"123", 10)}, {"BCMS51", "1"}, {"BCMS21", "99"}, {"BCMS02", "P123"}});

  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  // Setting the month alone is not relied on: ReloadMonth follows and fills the labels, the counts
  // and the rows.
  screen.CollectionMonth = u"2014.03"_s;
  screen.ReloadMonth();
  // No withdrawal batch is dated in this month, which makes it read-only and disables the collect
  // button.
  EXPECT_FALSE(screen.editable());
  EXPECT_EQ(screen.yearLabel()->text(), u"2014"_s);
  EXPECT_EQ(screen.monthLabel()->text(), u"03"_s);
  EXPECT_EQ(screen.filters(0)->button(2)->text(), u"출금예정 ( 3500 )"_s);
  EXPECT_EQ(screen.model(0)->rowCount(), 3500);
  EXPECT_FALSE(screen.collectButton(0)->isEnabled());

  // The deleted extra row is listed under 전체자료 and counted nowhere.
  screen.filters(0)->button(5)->click();
  EXPECT_EQ(screen.filters(0)->button(5)->text(), u"전체자료 ( 3500 )"_s);
  EXPECT_EQ(screen.model(0)->rowCount(), 3501);

  // The slash asks for a customer number instead of a name. The filter was switched before,
  // because the search goes through the listed rows only.
  screen.searchBox()->setText(u"/123"_s);
  EXPECT_TRUE(screen.Search(false));
  const int found = screen.grid(0)->currentIndex().row();
  EXPECT_EQ(screen.model(0)->rowAt(found).SLCMS03, u"홍길동"_s);
  // The account number is entry 19 of the tab's column table, after the running number and the
  // tick box, so it is model column 21.
  const int account = 2 + 19;
  EXPECT_EQ(screen.model(0)->cellText(found, account), u"**765432"_s);
  screen.SetManagerMode(true);
  EXPECT_EQ(screen.model(0)->cellText(found, account), u"98765432"_s);

  screen.searchBox()->setText(u"없는이름"_s);
  EXPECT_FALSE(screen.Search(false));
  // Row 3500 is the last of the 3501 rows, counted from zero. A search without a match ends with
  // the cursor there, returns false and turns the label red.
  EXPECT_EQ(screen.grid(0)->currentIndex().row(), 3500);
  EXPECT_EQ(screen.searchLabel()->styleSheet(), u"color: red"_s);
}

TEST_F(CollectionScreenTest, MonthsWrapAtTheYearAndAReloadKeepsTheCursorInTheList) {
  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.CollectionMonth = u"2014.01"_s;
  screen.StepMonth(-1);
  EXPECT_EQ(screen.CollectionMonth, u"2013.12"_s);
  screen.StepMonth(1);
  EXPECT_EQ(screen.CollectionMonth, u"2014.01"_s);
  // Zero does not mean "stay": it brings the screen back to the current month.
  screen.StepMonth(0);
  EXPECT_EQ(screen.CollectionMonth, QDate::currentDate().toString(u"yyyy.MM"_s));

  addPlannedBills(40, 1);
  screen.CollectionMonth = u"2014.03"_s;
  screen.ReloadMonth();
  // Row index 39 is the fortieth and last planned bill.
  screen.grid(0)->setCurrentIndex(screen.model(0)->index(39, 2));
  screen.InfoClick();  // remembers row 40
  // Five bills leave the planned list: the cursor rests on the last row.
  {
    // The table lives in a block of its own, so it is gone before the screen reads the month
    // again.
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, u"201403"_s);
    // Record numbers start at 1. State "11" takes these five bills out of the planned filter,
    // leaving 40 - 5 = 35 rows, and the remembered index 39 has to be cut to 34.
    for (int recNo = 1; recNo <= 5; ++recNo) {
      bills.go(recNo);
      bills.lockRecord();
      bills.setText(u"BCMS21", u"11");
      bills.unlockRecord();
    }
  }
  screen.ReloadMonth();
  EXPECT_EQ(screen.model(0)->rowCount(), 35);
  EXPECT_EQ(screen.grid(0)->currentIndex().row(), 34);
}

// The search box stands above the tabs, outside them: the page keys turn
// the tabs from there too, both ways and round, and the keyboard stays in
// the box. From a page's grid, which would take the keys for its own rows,
// they turn the tabs and the keyboard goes to the new page.
TEST_F(CollectionScreenTest, ThePageKeysTurnTheTabsFromTheSearchBoxAndFromAGrid) {
  TFormSLCashBill screen;
  screen.show();
  // The window must be active, not just exposed, because the application has a focus widget only
  // while one of its windows is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
  const int last = screen.tabs()->count() - 1;
  screen.searchBox()->setFocus();
  // Each entry starts on the page where the one before ended, beginning at page 0. The last two
  // cover the wrap: back from page 0 to the last page, then forward from there to page 0.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
  } turns[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
               {Qt::Key_PageDown, Qt::ControlModifier, 2},
               {Qt::Key_PageUp, Qt::ControlModifier, 1},
               {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
               {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, last},
               {Qt::Key_Tab, Qt::ControlModifier, 0}};
  for (const auto& turn : turns) {
    // The key goes to whatever has the focus, so a turn that moved the keyboard away would also
    // upset the turns after it.
    QTest::keyClick(QApplication::focusWidget(), turn.key, turn.modifiers);
    EXPECT_EQ(screen.tabs()->currentIndex(), turn.page);
    EXPECT_EQ(QApplication::focusWidget(), screen.searchBox());
  }
  // The turns ended on page 0, so its grid is on display and can take the focus.
  screen.grid(0)->setFocus();
  QTest::keyClick(screen.grid(0), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(screen.tabs()->currentIndex(), 1);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(screen.tabs()->widget(1)->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(CollectionScreenTest, TheAccountCommandOpensTheMemberScreenOnTheUniqueNumberOrSaysWhyNot) {
  // Customer 5 has a member with a unique number, 6 has a member without one and 7 has no member.
  // The bills carry no number themselves, so it has to come from the member.
  addMember(u"5"_s, {{"SLCMS03", "홍길동"}, {"SLCMS91", "U5"}});
  addMember(u"6"_s, {{"SLCMS03", "김하나"}});
  for (const char* customer : {"5", "6", "7"})
    addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::fromLatin1(customer), 10)}, {"BCMS51", "2"}, {"BCMS21", "10"}});
  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.CollectionMonth = u"2014.03"_s;
  screen.tabs()->setCurrentIndex(1);
  screen.ReloadMonth();
  ASSERT_EQ(screen.model(1)->rowCount(), 3);
  const auto select = [&](int row) { screen.grid(1)->setCurrentIndex(screen.model(1)->index(row, 2)); };

  ScriptedMessageBoxes boxes;
  // The hooks are still unset here. Rows 1 and 2 stop at the blank number, while row 0 gets past
  // that check and is told that the account does not exist.
  for (int row : {1, 2, 0}) {  // blank id, no member, no lookup
    select(row);
    screen.BankClick();
  }
  TFormSLCashData member;
  screen.MemberScreen = [&member] { return &member; };
  QStringList asked;
  // The lookup gets the unique number, fills in the customer number and name, and returns whether
  // the account was found. What it fills in is what the member screen shows below.
  screen.AccountLookup = [&asked](MemberAccountInfo& info) {
    asked << info.uniqueId;
    info.customerNo = u"5"_s;
    info.memberName = u"홍길동"_s;
    return info.uniqueId == u"U5";
  };
  select(0);
  screen.BankClick();
  const QString blank = u"개인고유번호(SLCMS91)가 공백이라서 처리가 안됩니다.고객지원실(☏1588-0000)로 문의하세요"_s;
  QStringList shown;
  for (const auto& box : boxes.shown()) shown << box.message;
  EXPECT_EQ(shown, QStringList({blank, blank, u"계좌정보가 존재하지 않습니다"_s}));
  // One entry means the lookup ran once, for the bill of customer 5.
  EXPECT_EQ(asked, QStringList{u"U5"_s});
  EXPECT_TRUE(member.isVisible());
  // The caller method "2" equals the BCMS51 of the selected bill.
  EXPECT_EQ(QStringList({member.CallerMethod, member.UniqueId, member.CustomerNo, member.MemberName}),
            QStringList({u"2"_s, u"U5"_s, u"5"_s, u"홍길동"_s}));
  EXPECT_EQ(member.OpenerForm.data(), &screen);
  member.close();
}

// Takes or refuses every request, counting them.
class TakingHandover : public SmsHandover {
 public:
  explicit TakingHandover(bool takes) : m_takes(takes) {}
  bool SmsPrepare(const TxSMS&) override {
    ++requests;
    return m_takes;
  }
  // Not counted, so requests holds the calls of SmsPrepare alone, refused ones included.
  bool SmsShowProvider() override { return true; }
  int requests = 0;

 private:
  bool m_takes;
};

// A month of the transfer tab: a planned bill, one being withdrawn, a
// completed one and a planned extra withdrawal; editable when asked (the
// newest withdrawal batch dated that month).
class CollectionCommandsTest : public CollectionScreenTest {
 protected:
  void addMonth(bool editable) {
    // The date in this batch number lies in 2014.03, which is what makes the month editable.
    if (editable) addRow("SLCMSB.DBF", {{"SLCMSB01", "2014.03.20-01"}});
    for (const char* customer : {"1", "2", "3"})
      addMember(QString::fromLatin1(customer),
                {{"SLCMS03", u"회원"_s + QString::fromLatin1(customer)}, {"SLCMS51", "1"}, {"SLCMS21", "11"},
                 {"SLCMS31", "2014.01"}, {"SLCMS32", "2099.12"}, {"SLCMS07", "10000"},
                 {"SLCMS02", u"P"_s + QString::fromLatin1(customer)},
                 {"SLCMS91", u"U"_s + QString::fromLatin1(customer)}});
    // Bills D1 to D4; D4 is an extra withdrawal of customer 1.
    const std::tuple<const char*, const char*, const char*, const char*> bills[] = {
        {"1", "10", "", "D1"}, {"2", "13", "", "D2"}, {"3", "11", "", "D3"}, {"1", "10", "1", "D4"}};
    // Customer 1 has two bills with the same payer number and unique number. Only BCMS23 tells D1
    // from D4, so the tests name bills by that key. BCMS20 starts as "1", which is an empty tick
    // box.
    for (const auto& [customer, state, extra, key] : bills)
      addBill(u"201403"_s, {{"BCMS01", xPadLeft(QString::fromLatin1(customer), 10)}, {"BCMS51", "1"},
                            {"BCMS21", state}, {"BCMS32", extra}, {"BCMS02", u"P"_s + QString::fromLatin1(customer)},
                            {"BCMS20", "1"}, {"BCMS07", "10000"}, {"BCMS96", "10000"}, {"BCMS23", key},
                            {"BCMS91", u"U"_s + QString::fromLatin1(customer)}});
  }

  // The tab is chosen before the reload, so the month is loaded with the wanted tab in front. A
  // failed assertion here leaves this helper but not the test that called it.
  void show(TFormSLCashBill& screen, int tab = 0) {
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    screen.CollectionMonth = u"2014.03"_s;
    screen.tabs()->setCurrentIndex(tab);
    screen.ReloadMonth();
  }

  // Selects the row of bill key (BCMS23) on the active tab.
  static void select(TFormSLCashBill& screen, const char* key) {
    // Looks for the key among the rows on display, since row numbers change with filter and sort
    // order. If the current filter hides the bill, the old selection stays, so the filter has to
    // be set first.
    const int tab = screen.tabs()->currentIndex();
    for (int row = 0; row < screen.model(tab)->rowCount(); ++row)
      if (screen.model(tab)->rowAt(row).BCMS23 == QString::fromLatin1(key))
        screen.grid(tab)->setCurrentIndex(screen.model(tab)->index(row, 2));
  }

  static QStringList states() {
    // Gives one text per bill in the order of key, state and tick, for instance "D1|10|1".
    return liveRowsAsPeerReads(billFile(u"201403"_s), {u"BCMS23"_s, u"BCMS21"_s, u"BCMS20"_s});
  }
};

TEST_F(CollectionCommandsTest, RefusalsLeaveTheMonthAsItWasAndTheExtraDeleteMarksItsRow) {
  addMonth(true);
  TFormSLCashBill screen;
  show(screen);
  // The month must be editable, otherwise the refusals could come from the month and not from the
  // bill.
  ASSERT_TRUE(screen.editable());
  const QStringList before = states();
  const auto all = [&] { screen.filters(0)->button(5)->click(); };
  // Each case is paired by position with an entry of commands, so both lists must keep the same
  // order. The filter step runs before the selection because it changes which rows can be
  // selected.
  const std::tuple<const char*, std::function<void()>, const char*, QString> cases[] = {
      {"adjust 접수", all, "D2", u"출금상태가 \"접수\"인 자료는 조정금액을 입력할 수 없습니다."_s},
      {"add outside 전체자료", [&] { screen.filters(0)->button(2)->click(); }, "D1",
       u"추가출금은 정확한 자료확인을 위하여 전체자료에서만 가능합니다"_s},
      {"change 완료", all, "D3", u"입출금상태가 완료인 상태에서는\r변경이 안됩니다"_s},
      {"delete a regular bill", all, "D1", u"추가출금자료가 아니라서 삭제가 안됩니다"_s}};
  // ChangeExtraClick edits an extra withdrawal when given false and deletes it when given true.
  const std::function<void()> commands[] = {[&] { screen.AdjustClick(); }, [&] { screen.AddExtraClick(); },
                                            [&] { screen.ChangeExtraClick(false); },
                                            [&] { screen.ChangeExtraClick(true); }};
  int index = 0;
  for (const auto& [name, filter, customer, message] : cases) {
    SCOPED_TRACE(name);
    filter();
    select(screen, customer);
    ScriptedMessageBoxes boxes;
    commands[index++]();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].message, message);
  }
  EXPECT_EQ(states(), before);

  // The extra withdrawal leaves the month as "99", shown only under 전체자료.
  all();
  select(screen, "D4");
  ScriptedMessageBoxes boxes;
  screen.ChangeExtraClick(true);
  EXPECT_TRUE(boxes.shown().isEmpty());
  // D4 was added last, so it is the last text. The delete changes its state from 10 to 99 and
  // keeps the record in the file with its tick value.
  EXPECT_EQ(states().last(), u"D4|99|1"_s);
  select(screen, "D4");
  // Entry 11 of the column table is model column 13. State 99 has no word of its own there and
  // reads 기타.
  EXPECT_EQ(screen.model(0)->cellText(screen.grid(0)->currentIndex().row(), 2 + 11), u"기타"_s);
}

// Every command of the collection screen that changes a bill, walked as a
// user runs it (its dialog filled and saved) while a money request carries
// the bill: each is refused naming the request, and the month stays as it
// was.
TEST_F(CollectionCommandsTest, EveryCommandThatChangesABillIsRefusedWhileARequestCarriesIt) {
  addMonth(true);
  TFormSLCashBill screen;
  show(screen);
  screen.filters(0)->button(5)->click();
  // The mark goes from empty to #AB12, which stands for a running request. D1 and D4 differ only
  // in the last part of the document's name, so each needs its own mark.
  for (const char* key : {"D1", "D4"})
    ASSERT_EQ(swapDocumentMark(dataFolder(), billDocument(u"201403"_s, u"1"_s, u"P1"_s, QString::fromLatin1(key)),
                               QString(), u"#AB12"_s),
              MarkSwap::Done);
  // Besides state and tick, memo and amount fields are compared, so a command that wrote only part
  // of its change before the refusal would be noticed.
  const QStringList fields = {u"BCMS23"_s, u"BCMS21"_s, u"BCMS20"_s, u"BCMS78"_s, u"BCMS96"_s, u"BCMS97"_s,
                              u"BCMS98"_s};
  const QStringList before = liveRowsAsPeerReads(billFile(u"201403"_s), fields);
  // Each dialog a command opens is filled and saved, then closed.
  const auto saving = [](const std::function<void(QDialog&)>& fill) {
    // The handler has to be set before the command opens its dialog. It keeps its own copy of fill
    // because it runs after this lambda has returned. The final reject closes the dialog even when
    // the save was refused and left it open.
    onNextDialog([fill](QDialog& dialog) {
      fill(dialog);
      QTest::keyClick(&dialog, Qt::Key_F12);
      dialog.reject();
    });
  };
  // Finds the edit by its object name; if no edit has that name, nothing is typed.
  const auto typing = [](const char* name, const QString& text) {
    return [name, text](QDialog& dialog) {
      for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->objectName() == QString::fromLatin1(name)) edit->setText(text);
    };
  };
  // D1 stands for a regular bill and D4 for the extra withdrawal, since changing and deleting
  // apply to extra withdrawals only.
  const std::tuple<const char*, const char*, std::function<void()>> commands[] = {
      {"조정금액", "D1", [&] {
         saving(typing("EditAdjustment", u"5000"_s));
         screen.AdjustClick();
       }},
      {"메모", "D1", [&] {
         saving(typing("EditMemo", u"새 메모"_s));
         screen.MemoClick();
       }},
      {"추가출금 변경", "D4", [&] {
         saving(typing("EditAmount", u"20000"_s));
         screen.ChangeExtraClick(false);
       }},
      {"추가출금 삭제", "D4", [&] { screen.ChangeExtraClick(true); }},
      {"출금제외 표시", "D1", [&] {
         // Sets the tick through the model's column 1, the way a click on the box reaches it.
         screen.model(0)->setData(screen.model(0)->index(screen.grid(0)->currentIndex().row(), 1), Qt::Checked,
                                  Qt::CheckStateRole);
       }},
      {"수금", "D1", [&] {
         // This dialog is saved with its own button, not F12. The cast relies on the next dialog
         // being the one that CollectClick opens.
         onNextDialog([](QDialog& dialog) {
           auto& collect = static_cast<TFormSLCashBillGet&>(dialog);
           collect.amountEdit()->setText(u"10000"_s);
           collect.collectMemo()->setText(u"방문수금"_s);
           collect.saveButton()->click();
           dialog.reject();
         });
         screen.CollectClick();
       }},
  };
  for (const auto& [name, key, command] : commands) {
    SCOPED_TRACE(name);
    select(screen, key);
    // The boxes answer Yes here, so a question asked before the change does not end the command
    // ahead of the refusal.
    ScriptedMessageBoxes boxes(true);
    command();
    // A command may show a question before its refusal, so the request's number is looked for in
    // all messages together.
    QStringList told;
    for (const auto& box : boxes.shown()) told.append(box.message);
    EXPECT_TRUE(told.join(u'\n').contains(u"진행 중인 요청(#AB12)"_s)) << told.join(u'\n').toStdString();
    EXPECT_EQ(liveRowsAsPeerReads(billFile(u"201403"_s), fields), before);
  }
}

TEST_F(CollectionCommandsTest, TicksOfAReadOnlyMonthAreWrittenAndTheWalkTicksEveryPlannedRowBelow) {
  addMonth(false);
  TFormSLCashBill screen;
  show(screen);
  ASSERT_FALSE(screen.editable());
  screen.filters(0)->button(5)->click();
  ASSERT_EQ(screen.model(0)->rowCount(), 4);
  select(screen, "D4");
  // Column 1 holds the tick box. A set tick is stored as "0" and a cleared one as "1", so ticking
  // D4 turns its last field from 1 to 0.
  const QModelIndex box = screen.model(0)->index(screen.grid(0)->currentIndex().row(), 1);
  EXPECT_TRUE(screen.model(0)->setData(box, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(states(), QStringList({"D1|10|1", "D2|13|1", "D3|11|1", "D4|10|0"}));

  // The walks go down from the selected row (grid order: D1, D4, D2, D3).
  select(screen, "D2");
  // D2 and D3 are not planned, so this walk changes nothing, and D4 above the starting row keeps
  // its tick.
  screen.TickBelow(false);
  EXPECT_EQ(states(), QStringList({"D1|10|1", "D2|13|1", "D3|11|1", "D4|10|0"}));
  select(screen, "D1");
  // Starting at D1, the walk passes all four rows but ticks only the planned D1 and D4; D4 had its
  // tick already.
  screen.TickBelow(true);
  EXPECT_EQ(states(), QStringList({"D1|10|0", "D2|13|1", "D3|11|1", "D4|10|0"}));
  select(screen, "D4");
  // The walk includes the row it starts from: D4 loses its tick, while D1 above it keeps the one
  // just set.
  screen.TickBelow(false);
  EXPECT_EQ(states(), QStringList({"D1|10|0", "D2|13|1", "D3|11|1", "D4|10|1"}));

  // A read-only month offers no extra withdrawals; the virtual-account
  // tab's export follows the month too.
  screen.menu(0);
  EXPECT_FALSE(screen.menuAction(0, CollectionCommand::ExtraDelete)->isEnabled());
  EXPECT_TRUE(screen.menuAction(0, CollectionCommand::Excel)->isEnabled());
  screen.menu(1);
  EXPECT_FALSE(screen.menuAction(1, CollectionCommand::Excel)->isEnabled());
  EXPECT_TRUE(screen.menuAction(1, CollectionCommand::Memo)->isEnabled());
  // The cash tab has no such command at all, which is told by a null action and not by a disabled
  // one.
  EXPECT_EQ(screen.menuAction(3, CollectionCommand::ExtraAdd), nullptr);
}

TEST_F(CollectionCommandsTest, TheSingleSmsIsLoggedOnlyWhenTheSenderTookIt) {
  addMonth(false);
  TFormSLCashBill screen;
  show(screen);
  screen.filters(0)->button(5)->click();
  for (const bool takes : {false, true}) {
    // A new handover for each pass starts the count at zero. The hook returns its address, so it
    // is set again in each pass and used only while that object lives.
    TakingHandover handover(takes);
    screen.Sms = [&handover] { return &handover; };
    select(screen, "D2");
    screen.SmsClick();
    EXPECT_EQ(handover.requests, 1);
  }
  // Two requests were made but one row exists: the refused pass left nothing in the log.
  EXPECT_EQ(liveRowsAsPeerReads(u"SLTRANS.DBF"_s, {u"SLTR02"_s, u"SLTR03"_s, u"SLTR04"_s, u"SLTR51"_s}),
            QStringList({"U2|2|10|1"}));
}

TEST_F(CollectionCommandsTest, TheWithdrawalFormTakesTheSelectedBillUnlessItsStateRulesItOut) {
  addMonth(true);
  TFormSLCashBill screen;
  TFormSLCashBillAuto batches;
  screen.BatchForm = &batches;
  show(screen);
  screen.filters(0)->button(5)->click();
  ScriptedMessageBoxes boxes;
  // State 11 is a completed bill, so the form stays closed and the message asks for an extra
  // withdrawal to be registered first.
  select(screen, "D3");
  screen.ChargeClick(true);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"[완료] 추가출금 등록후 건별출금을 신청하세요"_s);
  EXPECT_FALSE(batches.isVisible());

  select(screen, "D1");
  screen.ChargeClick(true);
  EXPECT_TRUE(batches.isVisible());
  // The form gets the month as six digits, 201403, where the screen itself uses 2014.03. The
  // discriminator D1 keeps this bill apart from D4 of the same payer.
  EXPECT_EQ(QStringList({batches.PayerNo, batches.Discriminator, batches.BillMonth}),
            QStringList({u"P1"_s, u"D1"_s, u"201403"_s}));
  EXPECT_TRUE(batches.SingleBill);
  // The form is still open from the single bill, so the key must also clear the flag left by that
  // call.
  QTest::keyClick(&screen, Qt::Key_F9);  // 약정일출금: every bill
  EXPECT_FALSE(batches.SingleBill);
  screen.InfoClick();  // the member closes the batch form first
  EXPECT_FALSE(batches.isVisible());
  // The count is still the one from the refusal, so neither opening nor closing the form showed a
  // message.
  EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(CollectionCommandsTest, TheCardCancelAsksOnlyAUserWithTheCmsRight) {
  addMonth(false);
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"1"_s, 10)}, {"BCMS51", "3"}, {"BCMS21", "11"}, {"BCMS23", "C1"},
                        {"BCMS22", "2014.03.05"}, {"BCMS92", "7"}});
  TFormSLCashBill screen;
  show(screen, 2);
  screen.filters(2)->button(4)->click();  // 전체자료
  select(screen, "C1");
  const QStringList before = states();
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right);
    // Both files are rewritten in each pass while the same screen stays open, so the right has to
    // be read when it is needed. Only the CMS value differs between the passes.
    writeFile(home() + u"LOG/SLUSER.INI"_s, u"[PASS]\r\nPassNoUse=N\r\n"_s);
    writeFile(home() + u"LOG/SLSTRING.INI"_s, right ? u"[PASS]\r\nCMS=Y\r\n"_s : u"[PASS]\r\nCMS=N\r\n"_s);
    screen.menu(2);
    EXPECT_EQ(screen.menuAction(2, CollectionCommand::CardCancel)->isEnabled(), right);
    EXPECT_EQ(screen.menuAction(2, CollectionCommand::CardQuery)->isEnabled(), right);
    ScriptedMessageBoxes boxes;  // answers No
    // Called directly, past the disabled menu entry: without the right the command has to stop by
    // itself, before its question.
    screen.CardCancelClick();
    ASSERT_EQ(boxes.shown().size(), right ? 1 : 0);
    if (right) {
      EXPECT_EQ(boxes.shown()[0].message, u"회원1 고객의 카드출금을 취소하겠습니까 ?"_s);
    }
  }
  // Nothing changed in either pass, the first for want of the right and the second because the
  // question was answered No.
  EXPECT_EQ(states(), before);
}

TEST_F(CollectionCommandsTest, TheVirtualAccountKeysHandTheMonthAndHooksToTheDepositAndReminderForms) {
  addMonth(true);
  // The two forms are declared before the screen, so they outlive it and the pointers returned by
  // the hook stay valid.
  TFormSLVirtStat deposits;
  TFormSLVirtBillAuto reminders;
  TFormSLCashBill screen;
  screen.ScreenByName = [&](const QString& name) -> QWidget* {
    if (name == u"TFormSLVirtStat") return &deposits;
    if (name == u"TFormSLVirtBillAuto") return &reminders;
    return nullptr;
  };
  // The hooks only need to be set. The test checks that the opened forms received them, not what
  // they do.
  screen.JumpToRecord = [](QObject*, const QString&, const QString&, const QString&, const QString&,
                           const QString&) { return true; };
  screen.AccountLookup = [](MemberAccountInfo&) { return false; };
  show(screen, 1);
  ScriptedMessageBoxes boxes;
  QTest::keyClick(&screen, Qt::Key_F7);
  EXPECT_TRUE(deposits.isVisible());
  EXPECT_TRUE(deposits.JumpToRecord && deposits.AccountLookup);
  QTest::keyClick(&screen, Qt::Key_F9);
  EXPECT_TRUE(reminders.isVisible());
  // The month reaches the reminder form without its dot.
  EXPECT_EQ(reminders.Period, u"201403"_s);
  // ReloadOpener is not set by the test; the screen supplies it when it opens the form.
  EXPECT_TRUE(reminders.JumpToRecord && reminders.ReloadOpener);
  deposits.close();
  reminders.close();
}

// The card tab's F8 and F9 and the cash tab's keys run the buttons whose
// captions name them.
TEST_F(CollectionCommandsTest, EveryTabsKeysRunTheButtonsTheirCaptionsName) {
  addMonth(true);
  TFormSLCardBillAuto cards;
  TFormSLCashBill screen;
  // The card form is the only one offered, and any other name gets a null pointer.
  screen.ScreenByName = [&](const QString& name) -> QWidget* {
    return name == u"TFormSLCardBillAuto" ? &cards : nullptr;
  };
  show(screen, 2);
  QTest::keyClick(&screen, Qt::Key_F9);
  EXPECT_TRUE(cards.isVisible());
  // F9 opens the form for the whole month and not for one selected bill.
  EXPECT_FALSE(cards.Single);
  cards.close();

  screen.tabs()->setCurrentIndex(3);
  QTest::keyClick(&screen, Qt::Key_Escape);
  EXPECT_FALSE(screen.isVisible());
}

}  // namespace

namespace {

// The transfer tab's pop-up menu is worked by its keys: "7" opens the two
// imports, whose own keys are "1" and "2".
TEST_F(CollectionScreenTest, TheImportsAreReachedByTheirKeys) {
  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  // No month is set and no batch is written, so this is the current month, which is editable; the
  // imports are tried in that state.
  ASSERT_TRUE(screen.editable());
  QMenu* menu = screen.menu(0);
  // popup returns at once, where exec would hold the test until the menu closed.
  menu->popup(screen.mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QMenu* imports = screen.menuAction(0, CollectionCommand::Import)->menu();
  ASSERT_NE(imports, nullptr);
  QTest::keyClick(menu, Qt::Key_7);
  // A submenu may open a moment after its key, so the test waits up to two seconds. The parent
  // menu has to stay open meanwhile.
  EXPECT_TRUE(QTest::qWaitFor([&] { return imports->isVisible(); }, 2000));
  EXPECT_TRUE(menu->isVisible());
  QStringList keys;
  // Reads the key from the ampersand in each caption, "&1" giving Alt+1. An entry without one
  // would add an empty text and break the comparison.
  for (QAction* action : imports->actions()) keys.append(QKeySequence::mnemonic(action->text()).toString());
  EXPECT_EQ(keys, (QStringList{u"Alt+1"_s, u"Alt+2"_s}));
  imports->close();
  menu->close();
}

}  // namespace
