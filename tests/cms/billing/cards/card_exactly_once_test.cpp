// The card runs interrupted and doubled, against a stand-in card service
// that keeps a ledger of every request it acted on: each case runs the
// charge or the cancel once with a fault (the process stopped at a point of
// the request's life, the answer dropped or late, two processes at once),
// then runs it again plainly, and checks that the ledger and the book agree
// and that every bill was charged, or cancelled, exactly once.
#include "tests/cms/billing/cards/card_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kFaultPeriod = u"202405"_s;

struct FaultCase {
  const char* name;
  const char* run;     // "charge" or "cancel"
  const char* stopAt;  // the point the first run stops at; "" none
  QStringList faults;  // what the service does with each connection of the first run
  bool twoAtOnce = false;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class CardFaultTest : public CardServiceTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    CardServiceTest::SetUp();
    // Two bills to charge, and two whose due must never reach the service.
    addCardBill(u"1"_s, 10000);
    addCardBill(u"2"_s, 20000);
    addCardBill(u"3"_s, 0);
    addCardBill(u"4"_s, -8000);
    const QString certs = QStringLiteral(BANK_LINK_CERTS_DIR "/");
    setFaults({});
    m_service = std::make_unique<LoopbackPeer>(
        QStringLiteral(PEERS_DIR "/card_service_peer.py"),
        QStringList{certs + u"peer.crt"_s, certs + u"peer.key"_s, ledgerFile(), faultFile()});
    ASSERT_NE(m_service->port(), 0);
    setNh({{"CardHost", u"127.0.0.1"_s}, {"CardPort", QString::number(m_service->port())}});
  }

  static void addCardBill(const QString& customer, int due) {
    addMember(customer, {{"SLCMS51", u"3"_s}, {"SLCMS72", u"홍길동"_s}, {"SLCMS73", u"1111-2222-3333-4444"_s},
                         {"SLCMS74", u"2027.09"_s}, {"SLCMS16", u"1000"_s}});
    addBill(kFaultPeriod, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer}, {"BCMS23", u"000001"_s},
                      {"BCMS06", u"05"_s}, {"BCMS21", u"10"_s}, {"BCMS20", u"1"_s}, {"BCMS51", u"3"_s},
                      {"BCMS96", QString::number(due)}, {"BCMS91", u"U"_s + customer}});
  }

  QString ledgerFile() const { return root() + u"/ledger.jsonl"_s; }
  QString faultFile() const { return root() + u"/faults.json"_s; }
  void setFaults(const QStringList& faults) {
    writeFile(faultFile(), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(faults)).toJson()));
  }

  // The requests the service acted on, as "kind|member|result" ("N|U1|Y").
  QList<QJsonObject> ledger() const {
    QList<QJsonObject> lines;
    for (const QByteArray& line : bytesOf(ledgerFile()).split('\n'))
      if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    return lines;
  }

  // Runs the worker count times at the same moment, stopping each at
  // stopAt; returns what each said.
  QStringList runWorkers(const char* run, const char* stopAt, int count = 1) {
    const QString go = root() + u"/go"_s;
    QFile::remove(go);
    QList<QProcess*> workers;
    for (int i = 0; i < count; ++i) {
      auto* worker = new QProcess;
      worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(u"PLACEON_STOP_AT"_s, QString::fromLatin1(stopAt));
      worker->setProcessEnvironment(environment);
      worker->start(QStringLiteral(CARD_RUN_WORKER_PATH), {dataFolder(), QString::fromLatin1(run), go});
      workers.append(worker);
    }
    for (QProcess* worker : workers) {
      EXPECT_TRUE(worker->waitForReadyRead(60'000));
      EXPECT_EQ(worker->readLine().trimmed(), "ready");
    }
    writeFile(go, QString());
    QStringList said;
    for (QProcess* worker : workers) {
      EXPECT_TRUE(worker->waitForFinished(120'000));
      said.append(QString::fromUtf8(worker->readAllStandardOutput()));
      delete worker;
    }
    return said;
  }

  // The member's total paid (SLCMS16).
  static QString totalPaid(const QString& customer) {
    for (const QString& row : liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS01"_s, u"SLCMS16"_s}))
      if (row.section(u'|', 0, 0) == customer) return row.section(u'|', 1);
    return {};
  }

  // The journal's rows not closed.
  static QStringList openJournalRows() {
    QStringList open;
    for (const QString& row : liveRowsAsPeerReads(u"SLREQ.DBF"_s, {u"RQ02"_s, u"RQ03"_s, u"RQ06"_s}))
      if (!row.endsWith(u"|C"_s)) open.append(row);
    return open;
  }

  // Checks that the service charged bills 1 and 2 once each and nothing
  // else, and that bills, members and the history show those charges.
  void expectChargedOnce() {
    QMap<QString, QString> approved;  // member -> sequence
    for (const QJsonObject& line : ledger()) {
      if (line[u"kind"] != u"N"_s) continue;
      EXPECT_GT(line[u"amount"].toString().toLongLong(), 0) << "a due of 0 or less reached the service";
      if (line[u"result"] != u"Y"_s) continue;
      const QString member = line[u"member"].toString();
      EXPECT_FALSE(approved.contains(member)) << member.toStdString() << " charged twice";
      approved[member] = line[u"seq"].toString();
    }
    ASSERT_EQ(approved.keys(), (QStringList{u"U1"_s, u"U2"_s}));
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kFaultPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS92"_s, u"BCMS98"_s}),
              (QStringList{u"P1|11|"_s + approved[u"U1"_s] + u"|10000"_s, u"P2|11|"_s + approved[u"U2"_s] + u"|20000"_s,
                           u"P3|10||"_s, u"P4|10||"_s}));
    QStringList history = liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s, u"SLCMSP08"_s});
    history.sort();
    EXPECT_EQ(history, (QStringList{u"P1|11|10000|"_s + approved[u"U1"_s], u"P2|11|20000|"_s + approved[u"U2"_s]}));
    EXPECT_EQ(totalPaid(u"1"_s), u"11000"_s);
    EXPECT_EQ(totalPaid(u"2"_s), u"21000"_s);
  }

  void expectCancelledOnce() {
    int cancels = 0;
    for (const QJsonObject& line : ledger())
      if (line[u"kind"] == u"C"_s && line[u"result"] == u"Y"_s) ++cancels;
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kFaultPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS78"_s, u"BCMS98"_s}).first(),
              u"P1|15|승인취소|0"_s);
    QStringList cancelRows;
    for (const QString& row : liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s}))
      if (row.section(u'|', 1, 1) == u"16"_s) cancelRows.append(row);
    EXPECT_EQ(cancelRows, QStringList{u"P1|16|-10000"_s});
    EXPECT_EQ(totalPaid(u"1"_s), u"1000"_s);
  }

 private:
  std::unique_ptr<LoopbackPeer> m_service;
};

TEST_P(CardFaultTest, every_bill_is_charged_or_cancelled_exactly_once) {
  const FaultCase& c = GetParam();
  const bool cancelRun = qstrcmp(c.run, "cancel") == 0;
  if (cancelRun) runWorkers("charge", "");
  setFaults(c.faults);
  const QStringList first = runWorkers(c.run, c.stopAt, c.twoAtOnce ? 2 : 1);
  const QStringList leftOpen = openJournalRows();
  // A run that ends on its own names every bill it leaves unsettled.
  if (!*c.stopAt)
    for (const QString& row : leftOpen) {
      const QString bill = row.section(u'|', 1, 1) + u'-' + row.section(u'|', 2, 2).left(6);
      EXPECT_TRUE(first.join(u'\n').contains(cancelRun ? u"알 수 없습니다"_s : bill)) << first.join(u'\n').toStdString();
    }
  setFaults({});
  const QString second = runWorkers(c.run, "").join(u'\n');
  // An earlier request settled now is named in the summary.
  if (!leftOpen.isEmpty() && !cancelRun) EXPECT_TRUE(second.contains(u"이전"_s)) << second.toStdString();
  EXPECT_TRUE(openJournalRows().isEmpty()) << openJournalRows().join(u' ').toStdString();
  if (cancelRun) {
    expectCancelledOnce();
  } else {
    expectChargedOnce();
    EXPECT_TRUE(second.contains(u"P3-000001: 출금액이 0원 이하라 보내지 않음"_s)) << second.toStdString();
  }
}

const FaultCase kFaultCases[] = {
    {"charge_stopped_after_its_journal_row", "charge", "CARD.charge.row", {}},
    {"charge_stopped_after_the_message", "charge", "CARD.charge.sent", {}},
    {"charge_stopped_after_the_answer", "charge", "CARD.charge.answer", {}},
    {"charge_stopped_after_the_book", "charge", "CARD.charge.booked", {}},
    {"charge_answer_dropped_then_queried", "charge", "", {u"drop"_s}},
    {"charge_answer_and_query_dropped", "charge", "", {u"drop"_s, u"drop"_s}},
    {"charge_answer_late_and_query_dropped", "charge", "", {u"late"_s, u"drop"_s}},
    {"charge_service_down", "charge", "", {u"down"_s}},
    {"charge_on_two_PCs_at_once", "charge", "", {}, true},
    {"cancel_stopped_after_its_journal_row", "cancel", "CARD.cancel.row", {}},
    {"cancel_stopped_after_the_message", "cancel", "CARD.cancel.sent", {}},
    {"cancel_stopped_after_the_answer", "cancel", "CARD.cancel.answer", {}},
    {"cancel_stopped_after_the_book", "cancel", "CARD.cancel.booked", {}},
    {"cancel_answer_dropped_then_queried", "cancel", "", {u"ok"_s, u"drop"_s}},
    {"cancel_answer_and_query_dropped", "cancel", "", {u"ok"_s, u"drop"_s, u"drop"_s}},
    {"cancel_on_two_PCs_at_once", "cancel", "", {}, true},
};

INSTANTIATE_TEST_SUITE_P(Faults, CardFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name) + "_exactly_once";
                         });

}  // namespace
