/*
 * Drives the day-run windows as a user would, ticking day boxes, pressing keys and clicking the
 * run button, then checks the labels, the message boxes and the rows left in the bill file.
 * Members and bills are added before a form is shown, because the form counts its day buckets from
 * them. Tests that reach the card service give it its replies in advance. Besides plain runs they
 * cover a cancel after a change of host, a channel that cannot start, stopping by Esc, and the
 * lock between PCs.
 */
#include "cms/billing/cards/card_bill_auto_screen.h"
#include "cms/billing/cards/day_run_screen.h"
#include "cms/billing/deposits/virt_bill_auto_screen.h"
#include "cms/billing/manual_bookings.h"
#include "foundation/audit/audit_log.h"
#include "foundation/widgets/message_boxes.h"
#include "tests/cms/billing/cards/card_fixture.h"
#include "tests/support/documents_sent_to.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;

class CardScreenTest : public CardServiceTest {
 protected:
  // Adds a member and its bill for May 2024, the period the forms are set to. BCMS21 starts at
  // "10", and tests read it back to see whether a run touched the bill. The payer number is "P"
  // plus the customer, so a test can pick out customer 2 as "P2".
  static void addDayBill(const QString& customer, const QString& method, const QString& day, int due) {
    addMember(customer, {{"SLCMS51", method}, {"SLCMS73", u"1111-2222-3333-4444"_s}});
    addBill(u"202405"_s, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer}, {"BCMS23", u"000001"_s},
                          {"BCMS06", day}, {"BCMS21", u"10"_s}, {"BCMS20", u"1"_s}, {"BCMS51", method},
                          {"BCMS96", QString::number(due)}});
  }
};

TEST_F(CardScreenTest, TheCardFormCountsTheDaysAsksForOneAndRunsTheTickedOnes) {
  addDayBill(u"1"_s, u"3"_s, u"05"_s, 10000);
  addDayBill(u"2"_s, u"3"_s, u"05"_s, 2000000);
  addDayBill(u"3"_s, u"3"_s, u"12"_s, 30000);
  startCardService({approving(), approving()});
  ScriptedMessageBoxes boxes;
  int reloads = 0;
  TFormSLCardBillAuto form;
  form.ChargeDate = u"2024.05.07"_s;
  form.Period = u"202405"_s;
  // Counting the calls shows that a refused run leaves the opener alone and a completed one
  // reloads it once.
  form.ReloadOpener = [&reloads] { ++reloads; };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  EXPECT_EQ(form.dayBox(0)->text(), u"05일"_s);
  EXPECT_TRUE(form.dayBox(0)->isEnabled());
  EXPECT_FALSE(form.dayBox(0)->isChecked());
  EXPECT_EQ(form.countLabel(0)->text().trimmed(), u"2"_s);
  // The 5th holds 10,000 + 2,000,000, and the total below adds the 30,000 of the 12th. Only two
  // days have bills, so the third box stays disabled and the row for other days stays blank.
  EXPECT_EQ(form.costLabel(0)->text().trimmed(), u"2,010,000"_s);
  EXPECT_FALSE(form.dayBox(2)->isEnabled());
  EXPECT_TRUE(form.countLabel(kOtherDays)->text().isEmpty());
  EXPECT_EQ(form.costLabel(kDayTotal)->text().trimmed(), u"2,040,000"_s);

  // F6 acts as the run button. With no day ticked the run ends before any charge, and the button
  // stays enabled for another try.
  QTest::keyClick(&form, Qt::Key_F6);
  EXPECT_EQ(form.messageLine()->text(), u"약정일을 최소 1개는 선택하세요"_s);
  EXPECT_TRUE(form.runButton()->isEnabled());
  EXPECT_EQ(reloads, 0);

  form.dayBox(0)->setChecked(true);
  form.runButton()->click();
  EXPECT_EQ(form.messageLine()->text(), u"성공(2),  실패(0)"_s);
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(form.progressBar()->isVisible());
  // Counted again: the 5th is charged, the 12th is left.
  EXPECT_EQ(form.dayBox(0)->text(), u"12일"_s);
  EXPECT_EQ(form.countLabel(kDayTotal)->text().trimmed(), u"1"_s);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// The card service's host set anew after a charge (the bill went out to
// card.old.example, the host set is 127.0.0.1): the cancel's refusal is
// shown whole in one box that names both hosts and the setting. Without
// the administrator right the box says who records the act, and nothing
// goes out; an administrator is asked in the refusal's own box, records it
// with a second yes (the audit log keeps it) and the cancel goes again and
// is made.
TEST_F(CardScreenTest, ACancelRefusedForAHostSetAnewOffersTheSameServiceInItsBox) {
  dbf::Table::create(dataPath("SLEVENT.DBF"), auditLogLayout().fields);
  registerManualBookings();
  addDayBill(u"1"_s, u"3"_s, u"05"_s, 12000);
  startCardService({approving(), approving(), approving()});
  ScriptedMessageBoxes boxes;
  TFormSLCardBillAuto form;
  form.ChargeDate = u"2024.05.07"_s;
  form.Period = u"202405"_s;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.dayBox(0)->setChecked(true);
  form.runButton()->click();
  // The cancel has to name the charge by the BCMS22 and BCMS92 values the run wrote, so they are
  // read back from the bill file.
  const QStringList charged = liveRowsAsPeerReads(billFile(u"202405"_s), {u"BCMS22"_s, u"BCMS92"_s});
  ASSERT_EQ(charged.size(), 1);
  ASSERT_EQ(documentsSentTo(dataFolder(), billFile(u"202405"_s), u"BCMS79"_s, u"CARD"_s, u"card.old.example"_s), 1);
  const auto cancel = [&] {
    return form.CancelCharge(u"2024.05"_s, xPadLeft(u"1"_s, 10), u"P1"_s, u"000001"_s, charged[0].section(u'|', 0, 0),
                             charged[0].section(u'|', 1, 1));
  };

  administrator("N");
  EXPECT_FALSE(cancel());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].kind, MessageBoxKind::Ok);
  for (const QString& named : {u"card.old.example"_s, u"127.0.0.1"_s, u"CardHost"_s, u"관리자 권한"_s})
    EXPECT_TRUE(boxes.shown()[0].message.contains(named)) << named.toStdString();
  EXPECT_TRUE(framesSoFar(2).isEmpty()) << "the refused cancel reached the service";

  administrator("Y");
  // The first yes answers the question in the refusal's box, the second confirms the record. The
  // box from the attempt without the right is still at index 0, so these two are at 1 and 2.
  boxes.queueAnswers({true, true});
  EXPECT_TRUE(cancel());
  // Four is the box of the first attempt, the two questions and the closing message. The closing
  // message is looked up with last(), so further boxes in between would not fail the test.
  ASSERT_GE(boxes.shown().size(), 4);
  const ScriptedMessageBoxes::Shown& offered = boxes.shown()[1];
  EXPECT_EQ(offered.kind, MessageBoxKind::YesNo);
  for (const QString& named : {u"이 문서를 보낸 카드 서비스(card.old.example)"_s, u"CardHost: 127.0.0.1"_s,
                               u"같은 서비스입니까 ?"_s})
    EXPECT_TRUE(offered.message.contains(named)) << named.toStdString() << "\n" << offered.message.toStdString();
  EXPECT_EQ(boxes.shown()[2].kind, MessageBoxKind::YesNo);
  EXPECT_EQ(boxes.shown().last().message, u"정상적으로 출금취소 되었습니다"_s);
  // A cancelled charge does not return to "10": the bill stays at "15" and BCMS78 carries the
  // cancel text.
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"202405"_s), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS78"_s}),
            QStringList{u"P1|15|승인취소"_s});
  EXPECT_EQ(liveRowsAsPeerReads(u"SLEVENT.DBF"_s, {u"SLEVENT03"_s, u"SLEVENT04"_s}), QStringList{u"REQ|주소"_s});
}

// A card channel that cannot start shows its message once, whatever the
// number of bills, while the run's progress is on view; the message line
// says why the run ended.
TEST_F(CardScreenTest, AChannelThatCannotStartShowsOneMessageAndEndsTheRun) {
  for (int customer = 1; customer <= 5; ++customer) addDayBill(QString::number(customer), u"3"_s, u"05"_s, 1000);
  startCardService({approving(), approving(), approving(), approving(), approving()});
  // Without this certificate file the card library fails to initialise, so the run breaks off
  // although five approvals are waiting.
  ASSERT_TRUE(QFile::remove(home() + u"XC3/cert.der"_s));
  TFormSLCardBillAuto form;
  form.ChargeDate = u"2024.05.07"_s;
  form.Period = u"202405"_s;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QStringList shown;
  bool progressShown = false;
  // A custom answerer is used because the progress bar and stop button must be checked while the
  // box is up; after the run they tell nothing. It captures local variables by reference, so the
  // previous answerer is put back before the first assertion that could leave the test.
  const MessageBoxAnswerer before = installMessageBoxAnswerer([&](MessageBoxKind, const QString& message) {
    shown.append(message);
    progressShown = form.progressBar()->isVisible() && form.stopButton()->isVisible();
    return true;
  });
  form.dayBox(0)->setChecked(true);
  form.runButton()->click();
  installMessageBoxAnswerer(before);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(u"3.라이브러리 초기화에 실패하였습니다."_s));
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(form.messageLine()->text(), u"성공(0),  실패(1)  - 카드결제 서비스에 연결할 수 없어 출금을 멈추었습니다"_s);
  // Only the first bill was tried: it is the one failure counted and moves to "15". The other four
  // keep "10", which shows that the run ended instead of failing each bill in turn.
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"202405"_s), {u"BCMS21"_s}),
            (QStringList{u"15"_s, u"10"_s, u"10"_s, u"10"_s, u"10"_s}));
}

// A run over the ticked days that presses Esc at its third row, as a user
// does while the progress shows.
class EscapedDayRun : public DayRunScreen {
 public:
  EscapedDayRun() : DayRunScreen(u" 출금"_s, u" 출금요청[F6]"_s, u"EscapedDayRun"_s, nullptr) {}
  int rowsDone = 0;

 protected:
  // A single counted day is enough for the run to have something to work on.
  DayBuckets countBuckets() override {
    DayBuckets buckets;
    buckets.add(u"05"_s, 1000);
    return buckets;
  }
  // Has the counted day ticked from the start, so RunClick is not turned away for want of a chosen
  // day.
  bool tickCounted() const override { return true; }
  // Asks progress before each row and ends when it returns false. Esc is pressed during row 2,
  // after rowsDone has reached 3, so progress(3, 10) is the call that stops the loop.
  QString runBuckets(const DayBuckets&, const std::function<bool(qint64, qint64)>& progress) override {
    for (qint64 row = 0; row < 10 && progress(row, 10); ++row) {
      ++rowsDone;
      if (row == 2) QTest::keyClick(this, Qt::Key_Escape);
    }
    return {};
  }
};

// Esc stops a run under way as "중지" does; the window stays open, and Esc
// closes it once the run has ended.
TEST_F(CardScreenTest, EscStopsARunAndThenClosesTheWindow) {
  EscapedDayRun run;
  run.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&run));
  // The rows are worked inside this call, so the first Esc has been handled by the time it returns
  // and the next one meets an idle window.
  run.RunClick();
  EXPECT_EQ(run.rowsDone, 3);
  EXPECT_TRUE(run.isVisible());
  QTest::keyClick(&run, Qt::Key_Escape);
  EXPECT_FALSE(run.isVisible());
}

TEST_F(CardScreenTest, ASingleMemberStartsTickedAndARunOfAnotherPcIsRefused) {
  addDayBill(u"1"_s, u"3"_s, u"05"_s, 10000);
  addDayBill(u"2"_s, u"3"_s, u"07"_s, 20000);
  ScriptedMessageBoxes boxes;
  TFormSLCardBillAuto form;
  form.ChargeDate = u"2024.05.07"_s;
  form.Period = u"202405"_s;
  // Single with the payer number and discriminator narrows the count to one bill. Customer 1's
  // bill of the 5th is left out, so the first box shows the 7th, already ticked.
  form.Single = true;
  form.PayerNo = u"P2"_s;
  form.Discriminator = u"000001"_s;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.dayBox(0)->text(), u"07일"_s);
  EXPECT_TRUE(form.dayBox(0)->isChecked());
  EXPECT_EQ(form.countLabel(kDayTotal)->text().trimmed(), u"1"_s);

  // Holding the run lock here stands in for a run on another PC. It lasts until the end of the
  // test, so the click is refused with one message and both bills keep "10".
  CardRunLock otherPc(dataFolder());
  ASSERT_TRUE(otherPc.isHeld());
  form.runButton()->click();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_TRUE(boxes.shown()[0].message.startsWith(u"다른 PC에서 신용카드 출금을"_s));
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"202405"_s), {u"BCMS21"_s}), (QStringList{u"10"_s, u"10"_s}));
}

// Both bills fall on the 5th, but only the one with method 2 is counted, so the total is 10,000
// and not 30,000. The day starts unticked, as no single member is set.
TEST_F(CardScreenTest, TheReminderFormCountsTheUnpaidVirtualAccountBills) {
  addDayBill(u"1"_s, u"2"_s, u"05"_s, 10000);
  addDayBill(u"2"_s, u"3"_s, u"05"_s, 20000);
  ScriptedMessageBoxes boxes;
  TFormSLVirtBillAuto form;
  form.Period = u"202405"_s;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.windowTitle(), u" 가상계좌 약정일 문자"_s);
  EXPECT_EQ(form.dayBox(0)->text(), u"05일"_s);
  EXPECT_FALSE(form.dayBox(0)->isChecked());
  EXPECT_EQ(form.costLabel(kDayTotal)->text().trimmed(), u"10,000"_s);
  form.dayBox(0)->setChecked(true);
  form.runButton()->click();  // no SMS hand-over: nothing goes out
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].message, u"전송대상이 없습니다"_s);
}

}  // namespace
