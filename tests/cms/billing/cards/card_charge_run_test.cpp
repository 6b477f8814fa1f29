/*
 * Runs card charges and cancellations on a data folder filled by the test, against a service that
 * answers from a script, then reads the tables back and compares whole rows. A test adds bills,
 * queues one dialogue per connection with startCardService, and calls runDays, which takes the
 * lock, counts and ticks the days, and runs. Afterwards bills, member and history show what was
 * written, and request(n) shows the nth message sent to the service started last. The order of the
 * dialogues therefore has to follow the order in which the code under test opens its connections.
 */
#include "cms/billing/cards/card_cancel.h"
#include "cms/billing/cards/card_charge_run.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/net/peer_wait.h"
#include "tests/support/sent_codes.h"
#include "tests/cms/billing/cards/card_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kPeriod = u"202405"_s;
// Passed to the run as its date, so charges don't depend on the clock. It is stored with its
// points in BCMS22 and goes into a message as eight digits, 20240507.
const QString kCardChargeRunToday = u"2024.05.07"_s;

// Customer n gets payer number Pn and service member Un, so a bill row, a history row and a reply
// can be matched by eye.
class CardRunTest : public CardServiceTest {
 protected:
  // A card member and its bill of May 2024 (method "3", not excluded).
  static void addCardBill(const QString& customer, const QString& day, const QString& state, int due,
                          const QList<std::pair<const char*, QString>>& more = {}) {
    // The total SLCMS16 starts at 1000 and not at 0, so that adding a charge can be told from
    // overwriting: 10000 charged must read 11000.
    addMember(customer, {{"SLCMS51", u"3"_s}, {"SLCMS72", u"홍길동"_s}, {"SLCMS73", u"1111-2222-3333-4444"_s},
                         {"SLCMS74", u"2027.09"_s}, {"SLCMS16", u"1000"_s}, {"SLCMS53", u"010-1234-5678"_s}});
    QList<std::pair<const char*, QString>> values{{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer},
                                                  {"BCMS23", u"000001"_s}, {"BCMS06", day},
                                                  {"BCMS21", state}, {"BCMS20", u"1"_s},
                                                  {"BCMS51", u"3"_s}, {"BCMS96", QString::number(due)},
                                                  {"BCMS91", u"U"_s + customer}};
    // The extra values come after the defaults, so a field can be in the list twice. Bill 5 below
    // has BCMS20 as "1" and then "0", and the test needs the later one to count.
    values.append(more);
    addBill(kPeriod, values);
  }

  // The query's answer that the charge of due was made.
  // The approval of the charge of member U1's bill of due.
  static QJsonArray charged(int due, const QString& member = u"U1"_s) {
    // Amount and member are both set because the run has to find its own bill in the answer. A
    // reply with another member and amount is not booked, as a test below shows.
    Reply reply;
    reply.amount = QString::number(due);
    reply.member = member;
    return approving(reply);
  }

  static CardRunInput input(const QString& lastSequence = {}) {
    return {dataFolder(), kCardChargeRunToday, lastSequence, kPeriod, false, {}, {}};
  }

  // The buckets of the input with the days ticked.
  static DayBuckets ticked(const CardRunInput& in, const QStringList& days) {
    // Ticks are set in the first kTickableDays buckets; the bucket of other days and the total are
    // left alone. A day without a bucket of its own is passed over silently, so asking for it
    // ticks nothing.
    DayBuckets buckets = countCardDays(in);
    for (int i = 0; i < kTickableDays; ++i) buckets[i].ticked = days.contains(buckets[i].day);
    return buckets;
  }

  // Each call builds a new CardChargeRun, so a second run knows of the first just what the folder
  // holds. The lock is taken before the days are counted and let go on return, which lets a test
  // call this several times.
  CardRunResult runDays(const QStringList& days, const QString& lastSequence = {}) {
    CardRunLock lock(dataFolder());
    EXPECT_TRUE(lock.isHeld());
    CardChargeRun run(input(lastSequence), notifier());
    return run.run(ticked(input(lastSequence), days), lock);
  }

  // With the default fields a row reads payer, state, charge date, number, error text, amount
  // charged. A bill the run left alone looks like "P7|10||||", with everything after the state
  // empty.
  static QStringList bills(const QStringList& fields = {u"BCMS02"_s, u"BCMS21"_s, u"BCMS22"_s, u"BCMS92"_s,
                                                        u"BCMS79"_s, u"BCMS98"_s}) {
    return withoutSentCodes(liveRowsAsPeerReads(billFile(kPeriod), fields));
  }
  // The member's fields as python3-dbf reads them, joined by "|".
  static QString member(const QString& customer, const QStringList& fields) {
    // SLCMS01 is read in front of the wanted fields to find the row, then cut off again. A
    // customer not found gives an empty string, which fails the comparison in the tests.
    for (const QString& row : liveRowsAsPeerReads(u"SLCMS.DBF"_s, QStringList{u"SLCMS01"_s} + fields))
      if (row.section(u'|', 0, 0) == customer) return row.section(u'|', 1);
    return {};
  }
  // One row per payment, in the order of the table: payer, date, state, amount, month, number,
  // masked card number, holder.
  static QStringList history() {
    return liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP03"_s, u"SLCMSP04"_s, u"SLCMSP05"_s,
                                                 u"SLCMSP07"_s, u"SLCMSP08"_s, u"SLCMSP12"_s, u"SLCMSP13"_s});
  }
};

// States 10 and 15 are both open to a charge; 11 is not. Of the seven bills just 1, 2 and 3 pass
// all conditions, so three dialogues are enough.
TEST_F(CardRunTest, ChargesTheOpenBillsOfTheTickedDaysAndWritesEachResult) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  addCardBill(u"2"_s, u"05"_s, u"15"_s, 20000);
  addCardBill(u"3"_s, u"12"_s, u"10"_s, 30000);
  addCardBill(u"4"_s, u"05"_s, u"11"_s, 40000);                        // charged already
  addCardBill(u"5"_s, u"05"_s, u"10"_s, 50000, {{"BCMS20", u"0"_s}});  // excluded
  addCardBill(u"6"_s, u"05"_s, u"10"_s, 60000, {{"BCMS51", u"2"_s}});  // virtual account
  addCardBill(u"7"_s, u"20"_s, u"10"_s, 70000);                        // day not ticked
  startCardService({approving(), refusing(u"E101"_s, u"한도초과"_s), approving()});

  // Day 05 counts bills 1 and 2, 10000 + 20000 = 30000, without the charged, excluded and virtual
  // account ones. The total also takes in day 20, though it is not ticked later: 30000 + 30000 +
  // 70000 = 130000 in 4 bills.
  const DayBuckets buckets = countCardDays(input());
  EXPECT_EQ(buckets[0].day + u'/' + QString::number(buckets[0].count) + u'/' + QString::number(buckets[0].total),
            u"05/2/30000"_s);
  EXPECT_EQ(buckets[kDayTotal].count, 4);
  EXPECT_EQ(buckets[kDayTotal].total, 130000);

  const CardRunResult result = runDays({u"05"_s, u"12"_s});
  EXPECT_EQ(cardRunSummary(result), u"성공(2),  실패(1)"_s);
  // A refused bill still uses up its number: P2 keeps 000002 with state 15 and the service's code
  // and text, and P3 goes on with 000003.
  EXPECT_EQ(bills(), (QStringList{u"P1|11|2024.05.07|000001||10000"_s, u"P2|15|2024.05.07|000002|E101한도초과|"_s,
                                  u"P3|11|2024.05.07|000003||30000"_s, u"P4|11||||"_s, u"P5|10||||"_s,
                                  u"P6|10||||"_s, u"P7|10||||"_s}));
  // The approved charge is added to the member, 1000 + 10000 = 11000. The refusal leaves member 2
  // at 1000 and adds no history row.
  EXPECT_EQ(member(u"1"_s, {u"SLCMS16"_s, u"SLCMS24"_s, u"SLCMS25"_s}), u"11000|11|2024.05.07"_s);
  EXPECT_EQ(member(u"2"_s, {u"SLCMS16"_s, u"SLCMS24"_s}), u"1000|"_s);
  EXPECT_EQ(history(), (QStringList{u"P1|2024.05.07|11|10000|2024.05|000001|****222233334444|홍길동"_s,
                                    u"P3|2024.05.07|11|30000|2024.05|000003|****222233334444|홍길동"_s}));
  // The key of a message starts at byte 44: one letter for the kind (N charge, S query, C cancel),
  // eight digits of date, six of number.
  EXPECT_EQ(request(2).mid(44, 15), QByteArray("N20240507000002"));
}

TEST_F(CardRunTest, AChargeWithoutReplyIsQueriedAndWrittenOnlyOnce) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  startCardService({silent(), charged(10000)});
  EXPECT_EQ(cardRunSummary(runDays({u"05"_s})), u"성공(1),  실패(0)"_s);
  // The query goes out under the number of the lost charge, 000001. A new number would ask about a
  // charge the service never received.
  EXPECT_EQ(request(2).mid(44, 15), QByteArray("S20240507000001"));
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|000001||10000"_s});
  EXPECT_EQ(history().size(), 1);
  EXPECT_EQ(member(u"1"_s, {u"SLCMS16"_s}), u"11000"_s);
}

TEST_F(CardRunTest, AChargeNobodyCanConfirmIsQueriedByTheNextRunInsteadOfChargedAgain) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  startCardService({silent(), silent()});
  EXPECT_EQ(cardRunSummary(runDays({u"05"_s})), u"성공(0),  실패(1)"_s);
  // Nothing is written while the answer is not known: the journal names it.
  EXPECT_EQ(bills(), QStringList{u"P1|10||||"_s});
  EXPECT_TRUE(history().isEmpty());

  // The new service counts its requests from 1 again, so request(1) below is the first message of
  // the second run. It must be a query: an N there would mean a possible second charge.
  startCardService({charged(10000)});
  EXPECT_EQ(cardRunSummary(runDays({u"05"_s})), u"성공(1),  실패(0)"_s);
  EXPECT_EQ(request(1).mid(44, 15), QByteArray("S20240507000001"));
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|000001||10000"_s});
  EXPECT_EQ(history().size(), 1);
}

// Charges whose answers are lost and whose queries are lost too, run after
// run: a bill is named and counted once in a run (never again as a bill
// passed over), what happened to many bills alike is one line with their
// count and the first of them, and the open requests say why in words,
// never the wire's "Length error:0".
TEST_F(CardRunTest, LostAnswersOfManyBillsAreOneLineWithTheirCountAndTheirReasonInWords) {
  constexpr int kBills = 7;
  for (int n = 1; n <= kBills; ++n) addCardBill(QString::number(n), u"05"_s, u"10"_s, 1000 * n);
  const QString lostNow = u"응답이 없고 조회도 되지 않아 결과를 알 수 없음 - 다음 실행에서 다시 조회 - 7건 ("_s;
  const QString lostBefore = u"이전 출금의 결과를 아직 알 수 없음 - 다음 실행에서 다시 조회 - 7건 ("_s;
  // Both passes use the same folder, and their order matters: the first leaves the seven open
  // requests that the second asks about. The first needs 14 silent connections, a charge and a
  // query for each bill; the second needs 7, because no bill is charged again.
  for (const QString& expected : {lostNow, lostBefore}) {
    SCOPED_TRACE(expected.toStdString());
    // Each charge and its query silent; then each query of the next run.
    startCardService(QList<QJsonArray>(expected == lostNow ? 2 * kBills : kBills, silent()));
    const CardRunResult result = runDays({u"05"_s});
    const QString report = cardRunReport(result);
    EXPECT_EQ(cardRunSummary(result), u"성공(0),  실패(7)"_s);
    const QStringList lines = report.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << report.toStdString();
    EXPECT_TRUE(lines[1].startsWith(expected)) << report.toStdString();
    EXPECT_TRUE(lines[1].endsWith(u", ...)"_s)) << report.toStdString();
    const QList<OpenRequest> open = listOpenRequests(dataFolder());
    ASSERT_EQ(open.size(), kBills);
    for (const OpenRequest& request : open)
      EXPECT_EQ(request.note, u"출금 결과 확인 필요: 조회 응답이 오지 않음"_s);
  }
  EXPECT_EQ(bills().filter(u"|10||||"_s).size(), kBills);
}

// The key went out twice (another PC's number): the approval the service
// holds under it is another member's, and it is never booked on this bill.
TEST_F(CardRunTest, AnApprovalOfAnotherMemberUnderTheKeyIsNeverBookedOnTheBill) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  // The reply differs from the bill in member and amount: U5 and 30000 against U1 and 10000. The
  // bill stays in state 10, with no number written, and the member keeps 1000.
  startCardService({silent(), charged(30000, u"U5"_s)});
  EXPECT_EQ(cardRunSummary(runDays({u"05"_s})), u"성공(0),  실패(1)"_s);
  EXPECT_EQ(bills(), QStringList{u"P1|10||||"_s});
  EXPECT_TRUE(history().isEmpty());
  EXPECT_EQ(member(u"1"_s, {u"SLCMS16"_s}), u"1000"_s);
}

TEST_F(CardRunTest, AChargeTheQuerySaysWasNotMadeIsChargedUnderANewNumber) {
  // Here the doubt stands in the bill itself, through the text in BCMS79, and no journal row
  // exists. The run asks about 000001 first, and the refusal of that query is what allows a new
  // charge under 000002.
  addCardBill(u"1"_s, u"05"_s, u"15"_s, 10000,
              {{"BCMS22", kCardChargeRunToday}, {"BCMS92", u"000001"_s}, {"BCMS79", u"응답확인필요"_s}});
  startCardService({refusing(u"E404"_s, u"승인내역없음"_s), approving()});
  EXPECT_EQ(cardRunSummary(runDays({u"05"_s})), u"성공(1),  실패(0)"_s);
  EXPECT_EQ(request(2).mid(44, 15), QByteArray("N20240507000002"));
  EXPECT_EQ(bills(), QStringList{u"P1|11|2024.05.07|000002||10000"_s});
}

TEST_F(CardRunTest, NumberingContinuesAfterEveryNumberUsedTodayAndASecondRunIsLockedOut) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  addCardBill(u"9"_s, u"07"_s, u"11"_s, 10000, {{"BCMS22", kCardChargeRunToday}, {"BCMS92", u"000002"_s}});
  // A charge of another month today, and a cancellation (its discriminator).
  addRow("SLCMSP.DBF", {{"SLCMSP03", kCardChargeRunToday}, {"SLCMSP04", u"11"_s}, {"SLCMSP08", u"000004"_s}, {"SLCMSP51", u"3"_s}});
  addRow("SLCMSP.DBF", {{"SLCMSP03", kCardChargeRunToday}, {"SLCMSP04", u"16"_s}, {"SLCMSP08", u"000009"_s}, {"SLCMSP51", u"3"_s}});
  // Number 2 comes from bill 9 and 4 from the history, so 4 is the highest. The 9 does not count,
  // because its row is a cancellation (state 16), which carries the number of the charge it takes
  // back.
  EXPECT_EQ(lastCardSequence(dataFolder(), kPeriod, kCardChargeRunToday), 4);

  startCardService({approving(), refusing(u"E101"_s, u"한도초과"_s), approving()});
  // The number handed in, 000001, is behind what the tables show. The higher one wins, so the next
  // charge is 4 + 1 = 5.
  runDays({u"05"_s}, u"000001"_s);
  EXPECT_EQ(request(1).mid(53, 6), QByteArray("000005"));

  // A refused charge of April leaves its number in April's bill only; May's
  // next run still passes it by.
  addBill(u"202404"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", u"P1"_s}, {"BCMS06", u"05"_s}, {"BCMS21", u"10"_s},
                        {"BCMS51", u"3"_s}, {"BCMS96", u"100"_s}});
  {
    CardRunInput april = input();
    april.period = u"202404"_s;
    CardRunLock lock(dataFolder());
    CardChargeRun(april, notifier()).run(ticked(april, {u"05"_s}), lock);
  }
  // Added just now, so that the first run of May could not take it. April's refused charge took
  // 000006, hence this bill gets 000007; bill 1 is already charged and sends nothing.
  addCardBill(u"2"_s, u"05"_s, u"10"_s, 10000);
  runDays({u"05"_s});
  EXPECT_EQ(request(2).mid(53, 6), QByteArray("000006"));
  EXPECT_EQ(request(3).mid(53, 6), QByteArray("000007"));

  // Held by pointer so that it can be released in the middle of the test. The unnamed locks below
  // end with their own statement and don't block the next one.
  auto first = std::make_unique<CardRunLock>(dataFolder());
  EXPECT_TRUE(first->isHeld());
  EXPECT_FALSE(CardRunLock(dataFolder()).isHeld());
  first.reset();
  EXPECT_TRUE(CardRunLock(dataFolder()).isHeld());
}

TEST_F(CardRunTest, StopLeavesTheRestUntouched) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  addCardBill(u"2"_s, u"05"_s, u"10"_s, 20000);
  startCardService({approving(), approving()});
  CardRunLock lock(dataFolder());
  CardChargeRun run(input(), notifier());
  // False asks the run to stop. It is returned once one bill is done, so the first is charged and
  // booked in full and the second is not sent.
  run.Progress = [](qint64 done, qint64) { return done < 1; };
  const CardRunResult result = run.run(ticked(input(), {u"05"_s}), lock);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(cardRunSummary(result), u"성공(1),  실패(0)"_s);
  EXPECT_EQ(bills(), (QStringList{u"P1|11|2024.05.07|000001||10000"_s, u"P2|10||||"_s}));
}

// A card service nobody listens on: the bill says why it was not charged.
TEST_F(CardRunTest, NoConnectionIsWrittenAsSuch) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  setNh({{"CardHost", u"127.0.0.1"_s}, {"CardPort", u"1"_s}});
  const CardRunResult result = runDays({u"05"_s});
  // The attempt is booked as failed, state 15 with its number, because no message can have reached
  // the service. That differs from a lost answer, where the bill stays as it was.
  EXPECT_EQ(bills(), QStringList{u"P1|15|2024.05.07|000001|통신오류|"_s});
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(result.noChannel);
}

// A card channel that cannot start (its certificate is missing) ends the
// run at its first bill with the channel's one message; the other bills
// stay as they were.
TEST_F(CardRunTest, AChannelThatCannotStartEndsTheRunAtOnceWithOneMessage) {
  for (const char* customer : {"1", "2", "3"}) addCardBill(QString::fromLatin1(customer), u"05"_s, u"10"_s, 10000);
  startCardService({approving(), approving(), approving()});
  // Removed after the service is up with its answers queued, so that the missing certificate is
  // the one thing that can stop the run. The summary then counts one failure and not three.
  ASSERT_TRUE(QFile::remove(home() + u"XC3/cert.der"_s));
  const CardRunResult result = runDays({u"05"_s});
  EXPECT_TRUE(result.noChannel);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(u"3.라이브러리 초기화에 실패하였습니다."_s));
  EXPECT_EQ(bills(), (QStringList{u"P1|15|2024.05.07|000001|통신오류|"_s, u"P2|10||||"_s, u"P3|10||||"_s}));
  EXPECT_EQ(cardRunSummary(result), u"성공(0),  실패(1)  - 카드결제 서비스에 연결할 수 없어 출금을 멈추었습니다"_s);
}

// A stop asked for while the run waits for the service sends nothing more:
// the bill of that wait and the rest stay as they were.
TEST_F(CardRunTest, AStopInTheWaitForTheServiceEndsTheRunBeforeTheMessageGoesOut) {
  addCardBill(u"1"_s, u"05"_s, u"10"_s, 10000);
  addCardBill(u"2"_s, u"05"_s, u"10"_s, 20000);
  startCardService({approving(), approving()});
  // The replacement makes the call with the stop flag already set, as if the user had stopped
  // during the wait. The earlier waiter is kept, as it has to be put back before another test
  // runs.
  const PeerWaiter before = installPeerWaiter([](const QString&, const PeerCall& call) {
    net::StopFlag stopped{true};
    call(stopped);
  });
  const CardRunResult result = runDays({u"05"_s});
  installPeerWaiter(before);
  EXPECT_TRUE(result.stopped);
  // The bill waited for counts neither as charged nor as failed, since nothing was sent for it.
  EXPECT_EQ(cardRunSummary(result), u"성공(0),  실패(0)"_s);
  EXPECT_EQ(bills(), (QStringList{u"P1|10||||"_s, u"P2|10||||"_s}));
  EXPECT_EQ(frames(1).size(), 1);  // the key exchange only
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CardRunTest, DaysBeyondTheTwentiethAreUnassignedAndTheSingleMemberFilterTakesAnyPayerNumber) {
  for (int day = 1; day <= 22; ++day) addCardBill(QString::number(day), xPadLeft(QString::number(day), 2, u'0'), u"10"_s, 100);
  // The payer number holds both kinds of quote, so a filter that pasted it into a quoted
  // expression would break whichever quote it used. Number 000002 sets the bill apart from the
  // others, which have 000001.
  addBill(kPeriod, {{"BCMS01", xPadLeft(u"99", 10)}, {"BCMS02", u"P'9\""_s}, {"BCMS23", u"000002"_s},
                    {"BCMS06", u"03"_s}, {"BCMS21", u"10"_s}, {"BCMS51", u"3"_s}, {"BCMS96", u"700"_s}});
  // The days stand in ascending order, so index 19 is day 20. Days 21 and 22 share the bucket of
  // other days, and the total is 22 + 1 = 23.
  const DayBuckets all = countCardDays(input());
  EXPECT_EQ(all[19].day, u"20"_s);
  EXPECT_EQ(all[kOtherDays].count, 2);
  EXPECT_EQ(all[kDayTotal].count, 23);
  EXPECT_FALSE(ticked(input(), {u"21"_s}).anyTicked());

  CardRunInput single = input();
  single.single = true;
  single.payerNo = u"P'9\""_s;
  single.discriminator = u"000002"_s;
  const DayBuckets one = countCardDays(single);
  EXPECT_EQ(one[0].day + u'/' + QString::number(one[kDayTotal].total), u"03/700"_s);
  EXPECT_EQ(one[kDayTotal].count, 1);
}

// Builds on CardRunTest for its bills and readers; the parameter is the arrears on the bill to
// cancel.
class CardCancelTest : public CardRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(CardCancelTest, PutsTheBillBackTakesThePaymentOffAndTouchesLastMonthOnlyWithArrears) {
  const int arrears = GetParam();
  // The bill is written as already charged, but without the matching history row or addition to
  // the member. The cancel therefore takes 10000 from 1000 and leaves -9000 below.
  addCardBill(u"1"_s, u"05"_s, u"11"_s, 10000,
              {{"BCMS22", kCardChargeRunToday}, {"BCMS92", u"000001"_s}, {"BCMS98", u"10000"_s}, {"BCMS13", QString::number(arrears)}});
  addBill(u"202404"_s, {{"BCMS01", xPadLeft(u"1", 10)}, {"BCMS02", u"P1"_s}, {"BCMS21", u"10"_s}, {"BCMS51", u"3"_s}});
  Reply reply;
  reply.amount = u"10000"_s;
  reply.cardNo = u"1111222233334444"_s;
  reply.sequence = u"000001"_s;
  // CancelBill uses two connections: the first reply gives the approval with its card number and
  // amount, the second answers the cancel itself. The approval number of the first must come back
  // at byte 257 of the second request.
  startCardService({approving(reply), approving()});
  QStringList shown;
  tSLCardBillCancel cancel(notifier(), [&](const QString& text) { shown.append(text); });
  cancel.DataFolder = dataFolder();
  cancel.Month = u"2024.05"_s;
  cancel.CustomerNo = xPadLeft(u"1", 10);
  cancel.PayerNo = u"P1"_s;
  cancel.Discriminator = u"000001"_s;
  cancel.ChargeDate = kCardChargeRunToday;
  cancel.Sequence = u"000001"_s;
  ASSERT_TRUE(cancel.CancelBill());

  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].contains(u"****222233334444"_s));
  EXPECT_FALSE(shown[0].contains(u"1111222233334444"_s));
  EXPECT_EQ(shown[1], u"정상적으로 출금취소 되었습니다"_s);
  // The cancel goes out under the date and number of the charge, while the member and the history
  // get the day of the cancellation, taken from the clock.
  EXPECT_EQ(request(2).mid(44, 15), QByteArray("C20240507000001"));
  EXPECT_EQ(request(2).mid(257, 10), QByteArray("AP12345678"));
  // State 15 with the charge date emptied and BCMS20 still "1" makes the bill open to a later
  // charge run.
  EXPECT_EQ(bills({u"BCMS21"_s, u"BCMS22"_s, u"BCMS78"_s, u"BCMS98"_s, u"BCMS20"_s}),
            QStringList{u"15||승인취소|0|1"_s});
  // Last month's bill moves from 10 to 15 if this bill carried arrears, and stays at 10 with
  // arrears of 0.
  EXPECT_EQ(liveRowsAsPeerReads(billFile(u"202404"_s), {u"BCMS21"_s}), QStringList{arrears > 0 ? u"15"_s : u"10"_s});
  EXPECT_EQ(member(u"1"_s, {u"SLCMS16"_s, u"SLCMS24"_s, u"SLCMS25"_s}),
            u"-9000|16|"_s + today("yyyy.MM.dd"));
  EXPECT_EQ(history(), QStringList{u"P1|"_s + today("yyyy.MM.dd") + u"|16|-10000|2024.05|000001|****222233334444|홍길동"_s});
}

INSTANTIATE_TEST_SUITE_P(Arrears, CardCancelTest, ::testing::Values(0, 5000));

TEST_F(CardRunTest, ACancelTheServiceRefusesWritesNothing) {
  addCardBill(u"1"_s, u"05"_s, u"11"_s, 10000, {{"BCMS22", kCardChargeRunToday}, {"BCMS92", u"000001"_s}});
  // One dialogue is enough: the refusal of the first request ends the cancel before a second goes
  // out, and the bill keeps state 11.
  startCardService({refusing(u"E404"_s, u"승인내역없음"_s)});
  QStringList shown;
  tSLCardBillCancel cancel(notifier(), [&](const QString& text) { shown.append(text); });
  cancel.DataFolder = dataFolder();
  cancel.Month = u"2024.05"_s;
  cancel.CustomerNo = u"1"_s;
  cancel.PayerNo = u"P1"_s;
  cancel.Discriminator = u"000001"_s;
  cancel.ChargeDate = kCardChargeRunToday;
  cancel.Sequence = u"000001"_s;
  EXPECT_FALSE(cancel.CancelBill());
  EXPECT_EQ(shown, QStringList{u"오류가 발생하였습니다 E404승인내역없음"_s});
  EXPECT_EQ(bills({u"BCMS21"_s}), QStringList{u"11"_s});
  EXPECT_TRUE(history().isEmpty());
}

}  // namespace
