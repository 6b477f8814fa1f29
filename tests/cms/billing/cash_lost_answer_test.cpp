// A cash-receipt request whose answer was lost, as the office reads it: the
// book row's result field and the list of open requests (the screen that
// settles them by hand) name it alike, run after run, until a run settles
// it. Against the stand-in approval server on loopback.
#include "cms/billing/manual_bookings.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/manual_settlement.h"
#include "platform/ini/ini_file.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tests/support/loopback_peer.h"
#include "tests/tax/cash_receipts/cash_receipt_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace Qt::StringLiterals;

class CashLostAnswerTest : public CashReceiptFolderTest {
 protected:
  void SetUp() override {
    CashReceiptFolderTest::SetUp();
    registerManualBookings();
    ASSERT_TRUE(m_peerFolder.isValid());
    m_peer = std::make_unique<LoopbackPeer>(QStringLiteral(PEERS_DIR "/cash_approval_peer.py"),
                                            QStringList{m_peerFolder.path()});
    ASSERT_GT(m_peer->port(), 0);
    QDir().mkpath(dataFolder() + u"/LOG"_s);
    for (const auto& [key, value] : QList<std::pair<QString, QString>>{
             {u"NO"_s, u"123-45-67891"_s}, {u"SERVER"_s, u"127.0.0.1"_s},
             {u"PORT"_s, QString::number(m_peer->port())}, {u"CERTFILE"_s, m_peerFolder.filePath(u"ca.pem"_s)}})
      ini::writeValue(dataFolder() + u"/LOG/SLECASH.INI"_s, u"ECASH"_s, key, value);
  }

  // The next connections' faults, one each: "drop" acts and answers nothing.
  void faults(int drops) {
    QFile file(m_peerFolder.filePath(u"faults.json"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringList list;
    for (int i = 0; i < drops; ++i) list.append(u"\"drop\""_s);
    file.write((u'[' + list.join(u',') + u']').toUtf8());
  }

  // What the office reads of receipt number: "<book's word>|<list's word>",
  // the book's from field as another reader finds it (without the mark a
  // request in flight leaves there), the list's empty when it lists none.
  static QString readAs(const QString& number, const char* field) {
    QString book;
    for (const QString& row : receiptsAsPeerReads({"SLEC18", field}))
      if (row.section(u'|', 0, 0) == u'+' + number) book = textWithoutMark(row.section(u'|', 1)).trimmed();
    QString listed;
    for (const OpenRequest& request : listOpenRequests(dataFolder()))
      if (request.document == u"SLEC|"_s + number) listed = request.state;
    return book + u'|' + listed;
  }

  QTemporaryDir m_peerFolder;
  std::unique_ptr<LoopbackPeer> m_peer;
};

TEST_F(CashLostAnswerTest, TheBookRowAndTheListOfOpenRequestsNameALostAnswerAlike) {
  using Row = QList<std::pair<const char*, QString>>;
  const struct {
    const char* number;
    Row row;
    const char* field;  // where the book keeps the last request's result
  } cases[] = {
      {"1000-00001", Row{}, "SLEC13"},
      // Failed under an earlier program, its word kept: it is sent again.
      {"1000-00002", Row{{"SLEC10", u"승인실패"_s}, {"SLEC13", u"송신에러"_s}}, "SLEC13"},
      {"1000-00003", Row{{"SLEC10", u"취소예정"_s}, {"SLEC05", u"B00000009"_s}, {"SLEC01", u"2026.01.15"_s}},
       "SLEC23"},
  };
  for (const auto& c : cases) {
    Row row{{"SLEC04", u"010-1111-"_s + QString::fromLatin1(c.number).right(4)}, {"SLEC03", u"개인"_s},
            {"SLEC06", u"10000"_s}, {"SLEC07", u"1000"_s}};
    row.append(c.row);
    addReceipt(QString::fromLatin1(c.number), row);
  }
  // Every request's answer lost; then every network cancel's that would
  // settle them (nothing else goes out while they are open); then a run
  // that settles them and sends them anew.
  for (const char* run : {"requests lost", "network cancels lost"}) {
    faults(3);
    const CashReceiptSendCounts counts = sendAll();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.number) + ", " + run);
      EXPECT_EQ(readAs(QString::fromLatin1(c.number), c.field), u"응답없음|응답없음"_s);
      EXPECT_TRUE(counts.documents.filter(QString::fromLatin1(c.number) + u": 응답없음 ("_s).size() == 1)
          << counts.documents.join(u'\n').toStdString();
    }
  }
  faults(0);
  sendAll();
  EXPECT_TRUE(listOpenRequests(dataFolder()).isEmpty());
  EXPECT_EQ(receiptsAsPeerReads({"SLEC18", "SLEC10", "SLEC13", "SLEC23"}),
            (QStringList{u"+1000-00001|승인완료|정상승인|"_s, u"+1000-00002|승인완료|정상승인|"_s,
                         u"+1000-00003|승인취소|취소승인|거래취소"_s}));
}

}  // namespace
