// The collection screen's commands that reach the virtual-account service,
// against the scripted bank-network peer.
#include "cms/billing/billing_tables.h"
#include "cms/billing/collection/collection_list.h"
#include "cms/billing/collection/collection_screen.h"
#include "foundation/tables/period_tables.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/members/link/bank_link_fixture.h"
#include "tests/cms/members/link/virtual_service_script.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using namespace virtual_service;

// Gives the bank link tests a member and a bill for the collection screen. The bill goes into the
// file of the current month, because the tests never set a month on the screen they open.
class CollectionLinkTest : public BankLinkTest {
 protected:
  void SetUp() override {
    BankLinkTest::SetUp();
    registerCmsBillingTables();
    // Each layout is looked up by file name and its fields are used at once, so registration has
    // to come before this loop.
    for (const char* file : {"SLCMSB.DBF", "SLCMSBK.DBF", "SLTRANS.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
  }

  // A bill of this month's virtual-account tab for a member with an
  // account at bank 11.
  static void addVirtualBill() {
    // The account loses its hyphens when compared: 790-123-45678901 equals the 79012345678901 that
    // the account check's peer sends. The leading 11 of SLCMS63 is the bank code, and U5 ties the
    // member to the bill.
    addMember(u"5"_s, {{"SLCMS03", "홍길동"}, {"SLCMS51", "2"}, {"SLCMS91", "U5"}, {"SLCMS63", "11 농협"},
                       {"SLCMS64", "790-123-45678901"}, {"SLCMS65", "홍길동"}});
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, QDate::currentDate().toString(u"yyyyMM"_s));
    bills.append();
    bills.setText(u"BCMS01", xPadLeft(u"5"_s, 10));
    bills.setText(u"BCMS51", u"2");
    bills.setText(u"BCMS21", u"15");
    bills.setText(u"BCMS91", u"U5");
    bills.setText(u"BCMS78", u"처음");
    bills.commit();
  }

  // The memo of the bill as the file holds it now.
  static void writeMemo(const QString& memo) {
    // Changes the file behind an open screen. The first record is the only bill, and the lock is
    // held just around the write. The screen keeps showing the old memo until it reloads, which
    // makes the memo a probe for a reload.
    dbf::Table bills;
    xOpenBillM(dataFolder(), bills, false, false, QDate::currentDate().toString(u"yyyyMM"_s));
    bills.goTop();
    bills.lockRecord();
    bills.setText(u"BCMS78", memo);
    bills.unlockRecord();
  }
};

TEST_F(CollectionLinkTest, TheDepositQueryReloadsOnlyWhenDepositsCame) {
  addVirtualBill();
  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.tabs()->setCurrentIndex(1);
  screen.filters(1)->button(4)->click();  // 전체자료
  ASSERT_EQ(screen.model(1)->rowCount(), 1);
  ASSERT_TRUE(screen.editable());
  // Reads the row held by the screen at each call, not the file.
  const auto memo = [&] { return screen.model(1)->rowAt(0).BCMS78; };

  // The peer plays the two sessions in order, so the first click gets an empty answer and the
  // second gets one deposit.
  QJsonArray none = accepted();
  none.append(send(endLine()));
  QJsonArray one = accepted();
  // The deposit belongs to U9 while the only bill carries U5, so the message counts one deposit
  // and none applied to a bill. The reload happens all the same.
  one.append(send(depositLine(u"U9"_s, u"D"_s, QDate::currentDate().toString(u"yyyyMMdd"_s), u"20"_s, u"123456"_s,
                              700, u"0000000001"_s, u"누구"_s)));
  one.append(send(endLine()));
  startPeer(script({none, one}));

  ScriptedMessageBoxes boxes;
  writeMemo(u"다음"_s);
  screen.DepositQueryClick();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"입금내역이 없습니다"_s);
  EXPECT_EQ(memo(), u"처음"_s);  // not reloaded

  screen.DepositQueryClick();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].message,
            u"1개의 입금내역에서\r0개의 반영내역이 있습니다\r\r세부내역은 [가상계좌 입금관리:F7]에서 확인할 수 있습니다"_s);
  EXPECT_EQ(memo(), u"다음"_s);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CollectionLinkTest, TheAccountCheckComparesTheServicesAccountWithTheMembers) {
  addVirtualBill();
  TFormSLCashBill screen;
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  screen.tabs()->setCurrentIndex(1);
  screen.filters(1)->button(4)->click();
  ASSERT_EQ(screen.model(1)->rowCount(), 1);
  // The check works on the grid's current row, so a bill has to be selected first.
  screen.grid(1)->setCurrentIndex(screen.model(1)->index(0, 2));

  QJsonArray same = accepted();
  same.append(send(accountLine(u"11"_s, u"홍길동"_s, u"79012345678901"_s)));
  same.append(send(endLine()));
  QJsonArray other = accepted();
  // Only the bank code differs from the first answer, 20 against the member's 11. Holder and
  // number stay equal, so the difference reported can only come from the bank.
  other.append(send(accountLine(u"20"_s, u"홍길동"_s, u"79012345678901"_s)));
  other.append(send(endLine()));
  startPeer(script({same, other}));
  ScriptedMessageBoxes boxes;
  screen.AccountCheckClick();
  screen.AccountCheckClick();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[0].message, u"정상입니다"_s);
  EXPECT_TRUE(boxes.shown()[1].message.startsWith(u"계좌정보가 다릅니다. 계좌해지후 새로등록받으세요\r\r은행코드: <20>   <11>"_s))
      << boxes.shown()[1].message.toStdString();

  // The transfer tab's item asks nothing.
  screen.tabs()->setCurrentIndex(0);
  // The script holds two sessions and both are used up. An unchanged box count shows that the
  // command ended without a message on this tab.
  screen.AccountCheckClick();
  EXPECT_EQ(boxes.shown().size(), 2);
}

}  // namespace
