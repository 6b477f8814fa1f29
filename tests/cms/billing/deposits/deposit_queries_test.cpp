/*
 * Runs deposit queries against a scripted bank peer and follows the deposits through storing,
 * applying to bills, notices and completion by hand. A query stores what the peer lists in the
 * payment table, and the pending query also applies a deposit whose amount equals the open due.
 * State 11 marks an applied deposit and 13 one still open, and the two list loaders split the rows
 * that way. The peer answers with its dialogues in order, so the number and order of queries must
 * match the script.
 */
#include "cms/billing/deposits/deposit_completion.h"
#include "cms/billing/deposits/deposit_lists.h"
#include "cms/billing/deposits/deposit_queries.h"
#include "cms/members/link/virtual_account_client.h"
#include "cms/members/notices/notice_sender.h"
#include "tests/cms/billing/deposits/deposit_fixture.h"
#include "tests/cms/billing/recording_sms_handover.h"

using namespace virtual_service;
using namespace Qt::StringLiterals;

namespace {

// Keeps every request handed over.
QStringList amountsOf(const DepositList& list) {
  // Amounts keep their sign, so a cancellation shows as "U3:-5000".
  QStringList amounts;
  for (const DepositRow& row : list.rows) amounts.append(row.uniqueId + u':' + QString::number(row.amount));
  return amounts;
}

}  // namespace

class DepositQueriesTest : public DepositFolderTest {
 protected:
  // Hands out a client on which Init() has already run. A test keeps one client for its successive
  // queries.
  TVirtComm client() {
    TVirtComm comm(notifier());
    comm.Init();
    return comm;
  }
};

TEST_F(DepositQueriesTest, PendingDepositsAreStoredOnceAndAppliedOnlyToTheirExactDue) {
  const QByteArray today = thisPeriod("yyyyMMdd").toLatin1();
  const QString period = thisPeriod("yyyyMM");
  // Customer 1 owes exactly what arrives, customer 2 one won more than arrives, and customer 3 has
  // no bill.
  addBill(period, "1", "10", 50000);
  addBill(period, "2", "10", 30000);
  const QStringList lines{deposit("U1", 50000, "1", today), deposit("U2", 29999, "2", today),
                          deposit("U3", 5000, "3", today, "C")};
  // Repeats the id, amount, sequence and date of the first deposit but with kind "C", so it
  // cancels a deposit that has been applied by then.
  const QString refund = deposit("U1", 50000, "1", today, "C");
  // One dialogue for each of the four queries below: nothing, three lines, the same three again,
  // then the cancellation.
  startPeer(script({listing({}), listing(lines), listing(lines), listing({refund})}));
  const QString details = QStringLiteral("\r세부내역은 [가상계좌 입금관리:F7]에서 확인할 수 있습니다");

  TVirtComm comm = client();
  const DepositQueryOutcome none = queryPendingDeposits(comm);
  EXPECT_EQ(none.message, u"입금내역이 없습니다");
  EXPECT_FALSE(none.changed);

  const DepositQueryOutcome first = queryPendingDeposits(comm);
  EXPECT_EQ(first.message, u"3개의 입금내역에서\r1개의 반영내역이 있습니다\r"_s + details);
  EXPECT_TRUE(first.changed);
  // Listed again: nothing new is stored, nothing more applied.
  EXPECT_EQ(queryPendingDeposits(comm).message, u"3개의 입금내역에서\r0개의 반영내역이 있습니다\r"_s + details);

  const QString day = thisPeriod("yyyy.MM.dd");
  // Only the applied deposit gets state 11 and a bill month. The other two stay at 13 with the
  // month blank, and the cancellation is marked in the memo.
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP01", "SLCMSP03", "SLCMSP04", "SLCMSP06", "SLCMSP07", "SLCMSP08"}),
            (QStringList{"+1|" + day + "|11||" + thisPeriod("yyyy.MM") + "|1", "+2|" + day + "|13|||2",
                         "+3|" + day + "|13|<입금취소>||3"}));
  // Bill 1 moves to state 12 with today's date. Bill 2 keeps state 10, since 29,999 is not 30,000.
  EXPECT_EQ(rowsAsPeerReads(qPrintable(QStringLiteral("BILL/M") + period + QStringLiteral(".DBF")),
                            {"BCMS01", "BCMS21", "BCMS22", "BCMS92"}),
            (QStringList{"+1|12|" + day + "|1", "+2|10||"}));

  // A won off stays unapplied; the cancellation is negative and lowers the sum.
  const DepositList unapplied = loadUnappliedDeposits(dataFolder());
  EXPECT_EQ(amountsOf(unapplied), (QStringList{"U2:29999", "U3:-5000"}));
  // 29,999 - 5,000 = 24,999.
  EXPECT_EQ(unapplied.total, 24999);
  EXPECT_EQ(countUnappliedDeposits(dataFolder()), 2);
  // The second argument is the running number shown in the first column. The account number is
  // grouped with dashes and the bank code gains its name.
  EXPECT_EQ(unappliedDepositCells(unapplied.rows[1], 2),
            (QStringList{"    2", day, "3", "입금", "    -5,000", "<입금취소>", "11 농협", "790-123-45678901", "입금자", "",
                         "         3", "이영희", "", "P3", "U3", "3"}));
  const DepositList applied = loadAppliedDeposits(dataFolder(), thisPeriod("yyyy.MM"));
  EXPECT_EQ(amountsOf(applied), QStringList{"U1:50000"});
  EXPECT_TRUE(applied.rows[0].noticeDue);
  // Applied deposits are listed by month, so the month before has none.
  EXPECT_TRUE(loadAppliedDeposits(dataFolder(), QDate::currentDate().addMonths(-1).toString(u"yyyy.MM")).rows.isEmpty());

  // The paid deposit is cancelled at the bank: the bill stays paid, the
  // message says so.
  EXPECT_EQ(queryPendingDeposits(comm).message,
            u"1개의 입금내역에서\r0개의 반영내역이 있습니다\r1개의 입금취소는 이미 반영된 입금이라서 직접 처리하셔야 합니다\r"_s +
                details);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DepositQueriesTest, ADateQueryTakesOnlyARealDateAndStoresWithoutApplying) {
  // Surrounding blanks and the dots are dropped, but month and day need two digits and the date
  // has to exist. An empty second value means refused, and the message then quotes the trimmed
  // input.
  const QList<std::pair<QString, QString>> typed{
      {" 2024.05.07 ", "20240507"}, {"20240507", "20240507"}, {"2024.5.7", ""}, {"2024.13.07", ""}, {"", ""}};
  for (const auto& [text, sent] : typed) {
    QString message;
    const std::optional<QString> date = depositQueryDate(text, message);
    EXPECT_EQ(date.value_or(QString()), sent) << text.toStdString();
    EXPECT_EQ(message, sent.isEmpty() ? u"가상계좌의 입금확인일 날짜형식은 yyyymmdd 입니다 ( "_s + text.trimmed() + u")"_s
                                      : QString());
  }

  // The due equals the deposit exactly, so only the kind of query keeps it from being applied: the
  // row ends in state 13.
  addBill(thisPeriod("yyyyMM"), "1", "10", 50000);
  startPeer(script({listing({deposit("U1", 50000, "7", "20240507")}), listing({})}));
  TVirtComm comm = client();
  const DepositQueryOutcome stored = queryDepositsOfDate(comm, QStringLiteral("20240507"));
  EXPECT_EQ(stored.message, u"1개의 입금내역이 있습니다");
  EXPECT_TRUE(stored.changed);
  // The request carries "D" followed by the eight digits of the date, nine characters in all.
  EXPECT_EQ(frames(1)[2].payload.mid(80, 9), "D20240507");
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", "SLCMSP04"), QStringList{"+13"});
  // A day without deposits gives an empty message, unlike the pending query, which says that there
  // are none.
  const DepositQueryOutcome empty = queryDepositsOfDate(comm, QStringLiteral("20240508"));
  EXPECT_TRUE(empty.message.isEmpty());
  EXPECT_FALSE(empty.changed);
}

TEST_F(DepositQueriesTest, ConfirmationNoticesGoToLongMobilesAndAreLoggedOnlyWhenSent) {
  // Switches the confirmation notice on and supplies its text, with placeholders for customer,
  // amount and bank.
  setNh({{"VirtMsgOk1", QStringLiteral("Y")}, {"VirtMsg2", QStringLiteral(".고객명님 .입금액원 .은행명 입금확인")}});
  const QString day = thisPeriod("yyyy.MM.dd");
  for (const auto& [customer, id, sequence] :
       {std::tuple{"1", "U1", "1"}, std::tuple{"2", "U2", "2"}, std::tuple{"3", "U3", "3"}})
    addRow("SLCMSP.DBF", {{"SLCMSP01", xPadLeft(QString::fromLatin1(customer), 10)},
                          {"SLCMSP03", day},
                          {"SLCMSP04", QStringLiteral("11")},
                          {"SLCMSP05", QStringLiteral("30000")},
                          {"SLCMSP08", QString::fromLatin1(sequence)},
                          {"SLCMSP11", QStringLiteral("11 농협")},
                          {"SLCMSP51", QStringLiteral("2")},
                          {"SLCMSP91", QString::fromLatin1(id)}});
  const QList<DepositRow> rows = loadAppliedDeposits(dataFolder(), thisPeriod("yyyy.MM")).rows;
  ASSERT_EQ(rows.size(), 3);

  RecordingHandover handover;
  QStringList questions;
  bool answer = false;
  // Builds a new sender for each call. answer is captured by reference, so changing it between
  // calls changes the reply to the question.
  const auto send = [&] {
    TTransComm notices(&handover);
    notices.Confirm = [&](const QString& question) {
      questions.append(question);
      return answer;
    };
    notices.LoadSettings();
    return sendDepositNotices(notices, rows);
  };
  // Refused at the first message: nothing goes out, nothing is logged.
  EXPECT_EQ(send(), 0);
  // One question for three rows: a refusal ends the whole run instead of skipping to the next row.
  EXPECT_EQ(questions.size(), 1);
  EXPECT_TRUE(handover.requests.isEmpty());
  EXPECT_TRUE(rowsAsPeerReads("SLTRANS.DBF", "SLTR02").isEmpty());

  // The 9-character mobile of customer 2 is skipped.
  answer = true;
  // The mobiles of customers 1 and 3 have eleven digits, so two of the three rows are sent.
  EXPECT_EQ(send(), 2);
  ASSERT_EQ(handover.requests.size(), 2);
  EXPECT_EQ(rowsAsPeerReads("SLTRANS.DBF", {"SLTR02", "SLTR04", "SLTR11", "SLTR12", "SLTR51"}),
            (QStringList{"+U1|11|" + day + "|1|2", "+U3|11|" + day + "|3|2"}));
  // Whether a notice is still due follows from the log. U2 got no log row and therefore stays due.
  QStringList due;
  for (const DepositRow& row : loadAppliedDeposits(dataFolder(), thisPeriod("yyyy.MM")).rows)
    due.append(row.uniqueId + (row.noticeDue ? u'+' : u'-'));
  EXPECT_EQ(due, (QStringList{"U1-", "U2+", "U3-"}));
}

TEST_F(DepositQueriesTest, ACompletionByHandTakesTheListedRowNotTheOneSharingItsKey) {
  const QString day = thisPeriod("yyyy.MM.dd");
  // Both rows share day and sequence 5 and differ in state and amount. The returned row number is
  // what tells them apart.
  const auto add = [&](const char* state, const char* amount) {
    return addRow("SLCMSP.DBF", {{"SLCMSP02", QStringLiteral("P1")},
                                 {"SLCMSP03", day},
                                 {"SLCMSP04", QString::fromLatin1(state)},
                                 {"SLCMSP05", QString::fromLatin1(amount)},
                                 {"SLCMSP06", QStringLiteral("<입금취소>")},
                                 {"SLCMSP08", QStringLiteral("5")},
                                 {"SLCMSP51", QStringLiteral("2")}});
  };
  add("11", "50000");
  const qint64 cancellation = add("13", "-50000");
  const DepositKey key{dataFolder(), day, QStringLiteral("5"), cancellation};
  const std::optional<DepositEntry> entry = readDeposit(key);
  ASSERT_TRUE(entry);
  // The negative amount proves that the second row was read, since a search by day and sequence
  // alone would meet the 50,000 first.
  EXPECT_EQ(entry->amount, -50000);
  EXPECT_EQ(entry->memo, u"<입금취소>");

  // Completion moves the row from 13 to 11 and replaces its memo. The first row keeps its old
  // memo.
  ASSERT_TRUE(completeDeposit(key, QStringLiteral("환불 처리함")));
  EXPECT_EQ(rowsAsPeerReads("SLCMSP.DBF", {"SLCMSP04", "SLCMSP06"}),
            (QStringList{"+11|<입금취소>", "+11|환불 처리함"}));
  // A row that is no longer that deposit is not touched.
  EXPECT_FALSE(readDeposit({dataFolder(), day, QStringLiteral("6"), cancellation}));
  // The table has two rows, so row 9 does not exist and the call reports failure.
  EXPECT_FALSE(completeDeposit({dataFolder(), day, QStringLiteral("5"), 9}, QStringLiteral("x")));
}
