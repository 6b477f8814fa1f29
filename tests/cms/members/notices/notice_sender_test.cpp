/*
 * Follows a member notice from its template in the settings to the request handed over and the row
 * in SLTRANS.DBF. A test writes the settings with setNh, and notices() then loads them into a
 * TTransComm filled with one member's data. RecordingHandover stands at the far end and keeps the
 * requests, while the Confirm callback collects the questions and gives a fixed answer. Sending
 * and logging are separate calls: LogSend writes the row, and the caller makes that call after a
 * notice was sent.
 */
#include "cms/members/notices/notice_sender.h"
#include "office/callbacks/sms_handover.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"

namespace {

// Keeps every request handed over; takes them or not as told.
class RecordingHandover : public SmsHandover {
 public:
  // The request is kept even when it is not taken, so a test can tell a notice that was turned
  // down here from one that never got this far.
  bool SmsPrepare(const TxSMS& request) override {
    requests.append(request);
    return takes;
  }
  bool SmsShowProvider() override { return true; }

  QList<TxSMS> requests;
  bool takes = true;
};

}  // namespace

class NoticeSenderTest : public CmsMemberFolderTest {
 protected:
  void SetUp() override {
    CmsMemberFolderTest::SetUp();
    // The layout found is used at once, so SLTRANS.DBF must be among the known layouts by the end
    // of the base set-up.
    dbf::Table::create(dataPath("SLTRANS.DBF"), findTableLayout(QStringLiteral("SLTRANS.DBF"))->fields);
  }

  // Writes the values to section NH of LOG/SLUSER.INI, creating the folder first if need be. Call
  // it before notices(), which reads the settings once.
  void setNh(const QList<std::pair<const char*, QString>>& values) {
    QList<ini::Assignment> assignments;
    for (const auto& [key, value] : values) assignments.append({QStringLiteral("NH"), QString::fromLatin1(key), value});
    QDir().mkpath(home() + QStringLiteral("LOG"));
    ini::writeValues(home() + QStringLiteral("LOG/SLUSER.INI"), assignments);
  }

  // The returned object keeps a pointer to handover, and its callback a reference to questions, so
  // both must outlive it. The answer is copied.
  TTransComm notices(RecordingHandover& handover, QStringList& questions, bool answer) {
    TTransComm comm(&handover);
    comm.Confirm = [&questions, answer](const QString& question) {
      questions.append(question);
      return answer;
    };
    comm.LoadSettings();
    comm.MemberKey = QStringLiteral("U0001");
    comm.CustomerCode = QStringLiteral("1");
    comm.CustomerName = QStringLiteral("홍길동");
    comm.Mobile = QStringLiteral("01012345678");
    comm.Amount = QStringLiteral("30,000");
    comm.EventDate = QStringLiteral("2024.03.05");
    comm.EventRef = QStringLiteral("A1");
    comm.BillMonth = QStringLiteral("2024.03");
    return comm;
  }
};

// Words are replaced one after another over the whole text. With the first template, .고객명 gives
// "김.약정 .약정 .예금주", then .약정 gives "김25일 25일 .예금주", and last .예금주 brings in "이.고객명", whose .고객명 is
// no longer looked for.
TEST_F(NoticeSenderTest, FillMessageReplacesEveryWordAndWordsInsideInsertedValues) {
  setNh({{"CashMsg1", QStringLiteral(".고객명님 .출금일 .출금액원 출금예정 (.고객명)")},
         {"VirtMsg1", QStringLiteral(".고객명 .약정 .예금주")}});
  RecordingHandover handover;
  QStringList questions;
  TTransComm comm = notices(handover, questions, true);
  comm.CustomerName = QStringLiteral("김.약정");
  comm.Contract = QStringLiteral("25일");
  comm.Holder = QStringLiteral("이.고객명");
  // A word inserted by a later word's value stays as it came.
  EXPECT_EQ(comm.FillMessage(QStringLiteral("21"), QStringLiteral("2")), u"김25일 25일 이.고객명");
  comm.CustomerName = QStringLiteral("홍길동");
  EXPECT_EQ(comm.FillMessage(QStringLiteral("13"), QStringLiteral("1")), u"홍길동님 2024.03.05 30,000원 출금예정 (홍길동)");
  // Neither kind 10 nor method 3 has a template here, and both give an empty text.
  EXPECT_EQ(comm.FillMessage(QStringLiteral("10"), QStringLiteral("1")), QString());
  EXPECT_EQ(comm.FillMessage(QStringLiteral("13"), QStringLiteral("3")), QString());
}

TEST_F(NoticeSenderTest, NoticesAreHandedOverAndLoggedOnlyWhenTheyWentOut) {
  struct Case {
    const char* what;
    const char* cashSwitch;
    const char* sender;
    const char* kind;
    const char* method;
    bool group;
    bool answer;
    bool takes;
    // SendNotice tells three outcomes apart: Sent, Refused when the question is answered with no,
    // and NotSent when nothing went out for another reason.
    TTransComm::Notice notice;
    QString message;  // of the request handed over; none when null
    QString senderSent;
    int questions;
  };
  const QString filled = QStringLiteral("홍길동님 30,000원");
  // Only group notices ask. The row with the switch off still expects one question, so the
  // question comes before the switch is looked at. A sender of "_" or of blanks alone reaches the
  // request as an empty one.
  const QList<Case> cases{
      {"group, confirmed", "Y", "0212345678", "13", "1", true, true, true, TTransComm::Notice::Sent, filled,
       QStringLiteral("0212345678"), 1},
      {"group, refused", "Y", "0212345678", "13", "1", true, false, true, TTransComm::Notice::Refused, {}, {}, 1},
      {"group, switch off: nothing to send", "N", "0212345678", "13", "1", true, true, true,
       TTransComm::Notice::NotSent, {}, {}, 1},
      {"record notice, unset sender", "Y", "_", "13", "1", false, true, true, TTransComm::Notice::Sent, filled, {}, 0},
      {"record notice, blank sender", "Y", "   ", "13", "1", false, true, true, TTransComm::Notice::Sent, filled, {}, 0},
      {"no template for the kind", "Y", "_", "10", "1", false, true, true, TTransComm::Notice::NotSent, {}, {}, 0},
      {"the hand-over did not take it", "Y", "_", "13", "1", false, true, false, TTransComm::Notice::NotSent, filled,
       {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setNh({{"CashMsgOk1", QString::fromLatin1(c.cashSwitch)}, {"CashMobile", QString::fromLatin1(c.sender)},
           {"CashMsg1", QStringLiteral(".고객명님 .출금액원")}});
    // Handover, questions and sender object are new for each case, so a confirmation given in one
    // case cannot spare the next its question.
    RecordingHandover handover;
    handover.takes = c.takes;
    QStringList questions;
    TTransComm comm = notices(handover, questions, c.answer);
    EXPECT_EQ(comm.SendNotice(c.group, QString::fromLatin1(c.kind), QString::fromLatin1(c.method)), c.notice);
    EXPECT_EQ(questions.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(questions[0], QStringLiteral("단체문자의 첫번째 고객에게 보내는 문자내용입니다\r\r문자의 내용이 정확한가요 ?\r\r\r") + filled);
    }
    // This has to stop the test on a mismatch, since the first request is read below without
    // another check.
    ASSERT_EQ(handover.requests.size(), c.message.isNull() ? 0 : 1);
    if (c.message.isNull()) continue;
    const TxSMS& request = handover.requests[0];
    EXPECT_EQ(request.Mode, u"P");
    EXPECT_EQ(request.Phone1, u"01012345678");
    EXPECT_EQ(request.Message, c.message);
    EXPECT_EQ(request.Sender, c.senderSent);
    // A group notice is marked to go at once, a record notice is not.
    EXPECT_EQ(request.SendNow, c.group);
  }
}

TEST_F(NoticeSenderTest, AConfirmedGroupRunAsksOnceAndEveryNoticeIsLogged) {
  setNh({{"VirtMsgOk1", QStringLiteral("Y")}, {"VirtMsg2", QStringLiteral(".입금액원 입금")}});
  RecordingHandover handover;
  QStringList questions;
  TTransComm comm = notices(handover, questions, true);
  // The answer to the first notice holds for the whole run: three sends, one question.
  for (int member = 0; member < 3; ++member) {
    ASSERT_EQ(comm.SendNotice(true, QStringLiteral("11"), QStringLiteral("2")), TTransComm::Notice::Sent);
    comm.LogSend(QStringLiteral("11"), QStringLiteral("2"));
  }
  EXPECT_EQ(questions.size(), 1);
  EXPECT_EQ(handover.requests.size(), 3);
  // A single notice is handed over even with an empty text, unlike SendNotice, which reports
  // NotSent when there is no template.
  EXPECT_TRUE(comm.SendSingle(QStringLiteral("21"), QStringLiteral("2")));
  EXPECT_EQ(handover.requests.last().Message, QString());  // the template of kind 21 is unset ("_")
  EXPECT_FALSE(handover.requests.last().SendNow);

  const QStringList rows = rowsAsPeerReads("SLTRANS.DBF", {QStringLiteral("SLTR02"), QStringLiteral("SLTR03"),
                                                           QStringLiteral("SLTR04"), QStringLiteral("SLTR05"),
                                                           QStringLiteral("SLTR10"), QStringLiteral("SLTR11"),
                                                           QStringLiteral("SLTR12"), QStringLiteral("SLTR51")});
  // Four requests were handed over but only three rows exist, one per LogSend, so sending by
  // itself logs nothing. The fields are member key, customer code, kind, mobile, bill month, event
  // date, event reference and method.
  EXPECT_EQ(rows, QStringList(3, QStringLiteral("+U0001|1|11|01012345678|2024.03|2024.03.05|A1|2")));
  // value(0) gives an empty string when there is no row, so the comparison fails instead of
  // reading past the list.
  EXPECT_EQ(rowsAsPeerReads("SLTRANS.DBF", "SLTR06").value(0), u'+' + today("yyyy.MM.dd"));
  EXPECT_EQ(noticeKindWord(QStringLiteral("20")), u"일반문자");
  EXPECT_EQ(noticeMethodWord(QStringLiteral("4")), u"현금기타");
  // A method without a word of its own falls back to 기타.
  EXPECT_EQ(noticeMethodWord(QStringLiteral("9")), u"기타");
}
