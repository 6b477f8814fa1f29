// The approval link and its send run against a stand-in approval server on
// loopback (TLS, its own authority): what the server received, field by
// field, and the rows as another reader finds them.
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"

#include "platform/dbf/expression.h"
#include "platform/ini/ini_file.h"
#include "tests/support/loopback_peer.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kPeer = QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/cash_approval_peer.py");

class CashReceiptApprovalTest : public CashReceiptFolderTest {
 protected:
  void SetUp() override {
    CashReceiptFolderTest::SetUp();
    ASSERT_TRUE(m_peerFolder.isValid());
    m_peer = std::make_unique<LoopbackPeer>(kPeer, QStringList{m_peerFolder.path()});
    ASSERT_GT(m_peer->port(), 0);
    setting("NO", QStringLiteral("123-45-67891"));
    setting("SERVER", QStringLiteral("127.0.0.1"));
    setting("PORT", QString::number(m_peer->port()));
    setting("CERTFILE", m_peerFolder.filePath(QStringLiteral("ca.pem")));
  }

  static void setting(const char* key, const QString& value) {
    QDir().mkpath(dataFolder() + QStringLiteral("/LOG"));
    ini::writeValue(dataFolder() + QStringLiteral("/LOG/SLECASH.INI"), QStringLiteral("ECASH"),
                    QString::fromLatin1(key), value);
  }

  // The requests the server received since the last call, fields split.
  QList<QStringList> received() {
    QFile file(m_peerFolder.filePath(QStringLiteral("requests.txt")));
    QList<QStringList> requests;
    if (file.open(QIODevice::ReadOnly)) {
      const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
      for (const QString& line : lines.mid(m_seen)) requests.append(line.split(u'|'));
      m_seen = int(lines.size());
    }
    return requests;
  }

  QTemporaryDir m_peerFolder;
  std::unique_ptr<LoopbackPeer> m_peer;
  int m_seen = 0;
};

QString today(const char* format) { return QDate::currentDate().toString(QString::fromLatin1(format)); }

// The request fields after the prepared settings, the stamp (index 8)
// replaced by its date.
QStringList arguments(QStringList request) {
  QStringList args = request.mid(5);
  if (args.size() > 8 && !args[8].isEmpty()) args[8] = args[8].left(8);
  return args;
}

TEST_F(CashReceiptApprovalTest, TwoSendRunsIssueRefuseUndoAndCancel) {
  using Row = QList<std::pair<const char*, QString>>;
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "10000"}, {"SLEC07", "1000"},
                               {"SLEC01", "2020.01.01"}});
  addReceipt("1000-00002", Row{{"SLEC04", "9999"}, {"SLEC03", "사업"}, {"SLEC06", "20000"}, {"SLEC07", "2000"}});
  addReceipt("1000-00003", Row{{"SLEC04", "010-5555-6666"}, {"SLEC03", ""}, {"SLEC06", "30000"}, {"SLEC07", "3000"}});
  addReceipt("1000-00004", Row{{"SLEC04", "010-7777-8888"}, {"SLEC03", "개인"}, {"SLEC06", "40000"}, {"SLEC07", "4000"},
                               {"SLEC10", "취소예정"}, {"SLEC05", "B00000009"}, {"SLEC01", "2026.01.15"}});
  addReceipt("1000-00005", Row{{"SLEC04", "---"}, {"SLEC03", "개인"}, {"SLEC06", "500"}, {"SLEC07", "50"}});
  addReceipt("1000-00006", Row{{"SLEC04", "010-1111-2222"}, {"SLEC10", "승인완료"}, {"SLEC05", "A77777777"}});

  const CashReceiptSendCounts first = sendAll();
  EXPECT_EQ(cashReceiptSendResultText(first), QStringLiteral("전송결과: 완료(2), 실패(3)"));
  const QString date = today("yyyyMMdd");
  // Issue: 1, supply, VAT, 0, kind, 0 issue, digits, 1, stamp, three empty
  // texts; the cancellation quotes the approval, its date and the reason.
  const QList<QStringList> firstRun = received();
  ASSERT_EQ(firstRun.size(), 4);  // the row without a digit is never sent
  for (const QStringList& request : firstRun)
    EXPECT_EQ(request.mid(1, 4), (QStringList{"N", "1234567891", "583", "1234567891"}));
  EXPECT_EQ(firstRun[0][0], QStringLiteral("CaUserRequest"));
  EXPECT_EQ(arguments(firstRun[0]),
            (QStringList{"1", "10000", "1000", "0", "0", "0", "01011112222", "1", date, "", "", ""}));
  EXPECT_EQ(arguments(firstRun[1]), (QStringList{"1", "20000", "2000", "0", "1", "0", "9999", "1", date, "", "", ""}));
  EXPECT_EQ(arguments(firstRun[2]),  // an empty kind is a business's
            (QStringList{"1", "30000", "3000", "0", "1", "0", "01055556666", "1", date, "", "", ""}));
  EXPECT_EQ(arguments(firstRun[3]), (QStringList{"1", "40000", "4000", "0", "0", "1", "01077778888", "1", date,
                                                 "B00000009", "20260115", "거래취소"}));
  const QString stampOfAutoCancelled = firstRun[2][13];

  const CashReceiptSendCounts second = sendAll();
  EXPECT_EQ(cashReceiptSendResultText(second), QStringLiteral("전송결과: 완료(2), 실패(2)"));
  const QList<QStringList> secondRun = received();
  ASSERT_EQ(secondRun.size(), 3);
  // The network cancel quotes the stamp of the request it undoes, then the
  // row is issued anew.
  EXPECT_EQ(secondRun[0][0], QStringLiteral("CaUserCancelRequest"));
  EXPECT_EQ(secondRun[0].mid(5), (QStringList{"1", "30000", "3000", "0", "1", "0", "01055556666", "1",
                                               stampOfAutoCancelled, "", "", ""}));
  EXPECT_EQ(secondRun[1][11], QStringLiteral("9999"));
  EXPECT_EQ(secondRun[2][11], QStringLiteral("01055556666"));

  const QString issued = today("yyyy.MM.dd");
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC01", "SLEC05", "SLEC10", "SLEC13", "SLEC21", "SLEC22", "SLEC23"}),
            (QStringList{
                "+1000-00001|" + issued + "|A00000001|승인완료|정상승인|||",
                "+1000-00002|" + issued + "||승인실패|승인거절|||",
                "+1000-00003|" + issued + "|A00000002|승인완료|정상승인|||",
                "+1000-00004|2026.01.15|B00000009|승인취소|취소승인|" + issued + "|C00000001|거래취소",
                "+1000-00005|" + issued + "||승인실패|" + CashReceiptApprovalLink::kNoIdNumberMessage + "|||",
                "+1000-00006||A77777777|승인완료||||",
            }));
  // The log names calls and codes, never a number.
  QFile log(home() + QStringLiteral("DOC/TEST.TXT"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  EXPECT_TRUE(logged.contains("CaUserRequest -5"));
  EXPECT_FALSE(logged.contains("01055556666"));
}

// A row whose amounts the request cannot carry whole (written by another
// program) is never sent, wrapped or cut, nor one of no amount: it is marked
// failed with the reason; the rows beside it go as they are.
TEST_F(CashReceiptApprovalTest, RowsPastTheAmountLimitsOrOfNoAmountAreSetApartUnsent) {
  using Row = QList<std::pair<const char*, QString>>;
  addReceipt("1000-00001", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "2200000000"},
                               {"SLEC07", "0"}, {"SLEC09", "2200000000"}});
  addReceipt("1000-00002", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "999999999"},
                               {"SLEC07", "0"}, {"SLEC09", "999999999"}});
  addReceipt("1000-00003", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "1000"},
                               {"SLEC07", "100000000"}, {"SLEC09", "100001000"}});
  addReceipt("1000-00004", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "0"},
                               {"SLEC07", "0"}, {"SLEC09", "0"}});
  addReceipt("1000-00005", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "-1000"},
                               {"SLEC07", "-100"}, {"SLEC09", "-1100"}});
  addReceipt("1000-00006", Row{{"SLEC04", "010-1111-2222"}, {"SLEC03", "개인"}, {"SLEC06", "0"},
                               {"SLEC07", "0"}, {"SLEC09", "5000"}});
  EXPECT_EQ(cashReceiptSendResultText(sendAll()), QStringLiteral("전송결과: 완료(1), 실패(5)"));
  const QList<QStringList> sent = received();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(arguments(sent[0]).mid(1, 2), (QStringList{"999999999", "0"}));
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC13"}),
            (QStringList{"+1000-00001|승인실패|금액최대범위초과", "+1000-00002|승인완료|정상승인",
                         "+1000-00003|승인실패|금액최대범위초과", "+1000-00004|승인실패|승인금액0원이하",
                         "+1000-00005|승인실패|승인금액0원이하", "+1000-00006|승인실패|승인금액0원이하"}));
}

TEST_F(CashReceiptApprovalTest, TheRegistrationCheckReadsTheReply) {
  CashReceiptApprovalLink link(dataFolder());
  EXPECT_EQ(link.CheckRegistration(QStringLiteral("123-45-67891")), QStringLiteral("정상: 테스트상사"));
  EXPECT_EQ(link.CheckRegistration(QStringLiteral("111-11-11119")), QStringLiteral("오류: 미등록 가맹점 (9999)"));
  const QList<QStringList> requests = received();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0], (QStringList{"CaAuthOpenRequestA", "N", "1234567891", "583", ""}));
}

// Without a server nothing goes out; a certificate that fails says what of
// it failed (untrusted, expired, not yet valid, another host's) in the
// result field.
// Nothing left this PC: the answer says "not sent", so no network cancel
// follows it.
TEST_F(CashReceiptApprovalTest, WithoutServerConnectionOrTrustedCertificateNothingIsApprovedAndNothingLeft) {
  struct Case {
    QString server;
    QString certificate;  // the server's, for test_certificates.py
    QString certFile;     // "ca": the server's authority
    QString message;  // how the row's message and the registration check's begin
    bool closedPort = false;  // the connection is refused
  };
  const QList<Case> cases = {
      // No server: refused before any request, naming the setting.
      {QString(), QStringLiteral("good"), QString(), QStringLiteral("승인서버 미설정")},
      {QStringLiteral("127.0.0.1"), QStringLiteral("good"), QStringLiteral("ca"), QStringLiteral("송신에러"), true},
      {QStringLiteral("127.0.0.1"), QStringLiteral("good"), QStringLiteral("/nonexistent.pem"),
       QStringLiteral("인증서 신뢰불가")},
      {QStringLiteral("127.0.0.1"), QStringLiteral("expired"), QStringLiteral("ca"), QStringLiteral("인증서 기간만료")},
      {QStringLiteral("127.0.0.1"), QStringLiteral("not-yet-valid"), QStringLiteral("ca"),
       QStringLiteral("인증서 기간시작전")},
      {QStringLiteral("127.0.0.1"), QStringLiteral("wrong-host"), QStringLiteral("ca"),
       QStringLiteral("인증서 주소불일치")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    QTemporaryDir peerFolder;
    const LoopbackPeer peer(kPeer, {peerFolder.path(), QStringLiteral("--certificate"), c.certificate});
    ASSERT_GT(peer.port(), 0);
    setting("PORT", c.closedPort ? QStringLiteral("1") : QString::number(peer.port()));
    setting("SERVER", c.server);
    setting("CERTFILE", c.certFile == u"ca" ? peerFolder.filePath(QStringLiteral("ca.pem")) : c.certFile);
    CashReceiptApprovalLink link(dataFolder());
    QString approvalNo = QStringLiteral("x"), message, stamp;
    EXPECT_FALSE(link.IssueCashReceipt(QStringLiteral("010-1111-2222"), QStringLiteral("개인"), 100, 10, approvalNo,
                                       message, stamp));
    EXPECT_EQ(message, c.message);
    if (c.server.isEmpty()) {
      EXPECT_TRUE(link.settingsRefusal().contains(u"[ECASH] SERVER")) << link.settingsRefusal().toStdString();
    }
    EXPECT_TRUE(approvalNo.isEmpty());
    EXPECT_EQ(stamp.size(), 14);
    EXPECT_TRUE(link.lastAnswer().notSent);
    // The registration check says why no answer came.
    EXPECT_TRUE(link.CheckRegistration(QStringLiteral("123-45-67891")).startsWith(QStringLiteral("오류: ") + c.message));
  }
  EXPECT_TRUE(received().isEmpty());
  // A request that left and lost its answer is not "not sent".
  setting("PORT", QString::number(m_peer->port()));
  setting("SERVER", QStringLiteral("127.0.0.1"));
  setting("CERTFILE", m_peerFolder.filePath(QStringLiteral("ca.pem")));
  QFile faults(m_peerFolder.filePath(QStringLiteral("faults.json")));
  ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
  faults.write("[\"drop\"]");
  faults.close();
  CashReceiptApprovalLink link(dataFolder());
  QString approvalNo, message, stamp;
  EXPECT_FALSE(link.IssueCashReceipt(QStringLiteral("010-1111-2222"), QStringLiteral("개인"), 100, 10, approvalNo,
                                     message, stamp));
  EXPECT_FALSE(link.lastAnswer().notSent) << message.toStdString();
  EXPECT_EQ(received().size(), 1);
}

// Any PC of the office, and any restored archive, can put a file in the
// data folder: a certificate there is never trusted, however it is named
// (also through a link from outside), and nothing is sent.
TEST_F(CashReceiptApprovalTest, ACertificateFileInsideTheDataFolderIsRefused) {
  const QString planted = dataFolder() + QStringLiteral("/MEMO/EVILCA.TXT");
  ASSERT_TRUE(QDir().mkpath(dataFolder() + QStringLiteral("/MEMO")));
  ASSERT_TRUE(QFile::copy(m_peerFolder.filePath(QStringLiteral("ca.pem")), planted));
  const QString linked = m_peerFolder.filePath(QStringLiteral("outside.pem"));
  ASSERT_TRUE(QFile::link(planted, linked));
  for (const QString& certFile : {planted, linked}) {
    SCOPED_TRACE(certFile.toStdString());
    setting("CERTFILE", certFile);
    CashReceiptApprovalLink link(dataFolder());
    QString approvalNo, message, stamp;
    EXPECT_FALSE(link.IssueCashReceipt(QStringLiteral("010-1111-2222"), QStringLiteral("개인"), 100, 10, approvalNo,
                                       message, stamp));
    EXPECT_EQ(message, QStringLiteral("인증서파일 거부"));
    EXPECT_TRUE(link.settingsRefusal().contains(u"SLECASH.INI [ECASH] CERTFILE 설정 거부")) << link.settingsRefusal().toStdString();
    EXPECT_TRUE(approvalNo.isEmpty());
    EXPECT_TRUE(link.CheckRegistration(QStringLiteral("123-45-67891")).contains(u"CERTFILE"));
  }
  EXPECT_TRUE(received().isEmpty());
}

TEST_F(CashReceiptApprovalTest, TheMerchantNumberIsKeptAsTypedAndSentAsDigits) {
  CashReceiptApprovalLink link(dataFolder());
  EXPECT_EQ(link.MerchantNo, QStringLiteral("1234567891"));
  for (const char* typed : {" 12 ", "1234", "123-45-67890", "000-00-00000", "12a-45-6789b"})
    EXPECT_FALSE(CashReceiptApprovalLink::CheckMerchantNo(QString::fromLatin1(typed))) << typed;
  EXPECT_TRUE(CashReceiptApprovalLink::CheckMerchantNo(QStringLiteral("123-45-67891")));
  EXPECT_EQ(link.SaveMerchantNo(link.MerchantNoText, QStringLiteral("222-33-44440"), {}), IdentitySave::Saved);
  EXPECT_EQ(link.MerchantNoText, QStringLiteral("222-33-44440"));
  EXPECT_EQ(link.MerchantNo, QStringLiteral("2223344440"));
}

TEST_F(CashReceiptApprovalTest, TheSendListHoldsTheMarkedRowsStillToSend) {
  using Row = QList<std::pair<const char*, QString>>;
  addReceipt("1", Row{{"SLEC99", "0042"}});
  addReceipt("2", Row{{"SLEC99", "0042"}, {"SLEC10", "승인완료"}});
  addReceipt("3", Row{{"SLEC99", "0042"}, {"SLEC10", "승인취소"}});
  addReceipt("4", Row{{"SLEC99", "0042"}, {"SLEC10", "승인실패"}});
  addReceipt("5", Row{{"SLEC99", "0041"}, {"SLEC10", "취소예정"}});
  const auto listed = [](const QString& mark, int count) {
    dbf::Table list;
    openBook(list);
    list.setOrder(1);
    list.setFilter(cashReceiptSendFilter(mark, count));
    QStringList numbers;
    for (list.goTop(); !list.eof(); list.skip()) numbers << list.text(u"SLEC18").trimmed();
    return numbers;
  };
  EXPECT_EQ(listed(QStringLiteral("0042"), 2), (QStringList{"1", "4"}));
  EXPECT_EQ(listed(QStringLiteral("0042"), 0), (QStringList{"1", "4", "5"}));
  // A mark reaches the expression as a literal only.
  EXPECT_TRUE(listed(QStringLiteral("\" .OR. .T. .OR. \""), 1).isEmpty());
}

}  // namespace

namespace {

// A cancel the service answers "8003" (기취소거래) finds the receipt
// cancelled at the service already: the book says 승인취소, with the
// service's words, and nothing waits to be sent again.
TEST_F(CashReceiptApprovalTest, ACancelTheServiceHadAlreadyMadeIsBookedCancelled) {
  QTemporaryDir ledgerFolder;
  ASSERT_TRUE(ledgerFolder.isValid());
  LoopbackPeer service(kPeer, {ledgerFolder.path(), QStringLiteral("--ledger")});
  ASSERT_GT(service.port(), 0);
  setting("PORT", QString::number(service.port()));
  setting("CERTFILE", ledgerFolder.filePath(QStringLiteral("ca.pem")));
  addReceipt("1000-00001", {{"SLEC04", QStringLiteral("010-1111-2222")}, {"SLEC03", QStringLiteral("개인")},
                            {"SLEC06", QStringLiteral("10000")}, {"SLEC07", QStringLiteral("1000")}});
  const auto planCancel = [] {
    dbf::Table book;
    openBook(book);
    book.goTop();
    book.lockRecord();
    book.setText(u"SLEC10", QStringLiteral("취소예정"));
    book.unlockRecord();
    book.commit();
  };
  sendAll();
  // Cancelled at the service by another way than this book.
  {
    CashReceiptApprovalLink link(dataFolder());
    QString approvalNo, message, stamp = CashReceiptApprovalLink::newStamp();
    link.CancelCashReceipt(QStringLiteral("A00000001"), today("yyyy.MM.dd"), QStringLiteral("010-1111-2222"),
                           QStringLiteral("개인"), 10000, 1000, QStringLiteral("거래취소"), approvalNo, message,
                           stamp);
    ASSERT_EQ(message, QStringLiteral("취소승인"));
  }
  planCancel();
  const CashReceiptSendCounts again = sendAll();
  EXPECT_EQ(cashReceiptSendResultText(again), QStringLiteral("전송결과: 완료(1), 실패(0)"));
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC13"}), QStringList{"+1000-00001|승인취소|기취소거래"});
}

}  // namespace
