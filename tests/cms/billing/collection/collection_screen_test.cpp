#include "cms/billing/collection/collection_list.h"
#include "cms/billing/collection/collection_screen.h"
#include "cms/members/member/member_screen.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/billing_fixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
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
  addBill(u"201403"_s, {{"BCMS01", xPadLeft(u"123", 10)}, {"BCMS51", "1"}, {"BCMS21", "99"}, {"BCMS02", "P123"}});

  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.CollectionMonth = u"2014.03"_s;
  screen.ReloadMonth();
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

  screen.searchBox()->setText(u"/123"_s);
  EXPECT_TRUE(screen.Search(false));
  const int found = screen.grid(0)->currentIndex().row();
  EXPECT_EQ(screen.model(0)->rowAt(found).SLCMS03, u"홍길동"_s);
  const int account = 2 + 19;
  EXPECT_EQ(screen.model(0)->cellText(found, account), u"**765432"_s);
  screen.SetManagerMode(true);
  EXPECT_EQ(screen.model(0)->cellText(found, account), u"98765432"_s);

  screen.searchBox()->setText(u"없는이름"_s);
  EXPECT_FALSE(screen.Search(false));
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
  screen.StepMonth(0);
  EXPECT_EQ(screen.CollectionMonth, QDate::currentDate().toString(u"yyyy.MM"_s));

  addPlannedBills(40, 1);
  screen.CollectionMonth = u"2014.03"_s;
  screen.ReloadMonth();
  screen.grid(0)->setCurrentIndex(screen.model(0)->index(39, 2));
  screen.InfoClick();  // remembers row 40
  // Five bills leave the planned list: the cursor rests on the last row.
  {
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, u"201403"_s);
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

TEST_F(CollectionScreenTest, TheAccountCommandOpensTheMemberScreenOnTheUniqueNumberOrSaysWhyNot) {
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
  for (int row : {1, 2, 0}) {  // blank id, no member, no lookup
    select(row);
    screen.BankClick();
  }
  TFormSLCashData member;
  screen.MemberScreen = [&member] { return &member; };
  QStringList asked;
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
  EXPECT_EQ(asked, QStringList{u"U5"_s});
  EXPECT_TRUE(member.isVisible());
  EXPECT_EQ(QStringList({member.CallerMethod, member.UniqueId, member.CustomerNo, member.MemberName}),
            QStringList({u"2"_s, u"U5"_s, u"5"_s, u"홍길동"_s}));
  EXPECT_EQ(member.OpenerForm.data(), &screen);
  member.close();
}

}  // namespace
