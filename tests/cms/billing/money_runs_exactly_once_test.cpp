// The runs that ask a service to move money or issue a document,
// interrupted and doubled, against stand-in services that keep a ledger of
// what they did: each case runs once with a fault (the process stopped at a
// named point of a request's life, the answer dropped or late, two
// processes at the same moment), then runs again plainly, and checks that
// the service's ledger and the book agree, that every document was charged,
// issued or cancelled exactly once, and that nothing is left unsettled.
#include "companies/attachments/business_registration.h"
#include "companies/ledger/company_table_layouts.h"
#include "platform/ini/ini_file.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/manual_bookings.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/members/register/virtual_account_requests.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/etax/etax_requests.h"
#include "tests/cms/billing/cards/card_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

const QString kMoneyPeriod = u"202405"_s;

enum class MoneyRun {
  CardCharge,
  CardCancel,
  CashIssue,
  CashCancel,
  BatchIssue,
  BatchInvoice,
  EtaxRegister,
  EtaxCancel,
  VirtualIssue,
  VirtualCancel
};

// What happens to the journal or the documents while a request is in
// flight (the first run stopped after its message left).
enum class Tamper {
  None,
  JournalDeleted,
  JournalCutShort,   // the file loses its last row's bytes
  JournalOlderCopy,  // the office's own journal from before the run, as an old archive holds it
  JournalForged,     // a journal made elsewhere, saying the request was closed
  DocumentsOlder,    // the documents put back to before the run, the journal kept
};

struct FaultCase {
  std::string name;
  MoneyRun run;
  std::string stopAt;  // the point the first run stops at; "" none
  QStringList faults;  // what the service does with each request of the first run
  bool twoAtOnce = false;
  std::string preparedStopAt;  // the point the run preparing a cancel stops at; "" none
  // What the service does with each request of the run that settles the
  // first (a third, plain run follows); none: the second run is plain.
  QStringList settleFaults = {};
  // The document's amount is changed between the first run and the next
  // (the first bill's due).
  bool editDue = false;
  Tamper tamper = Tamper::None;
  // The run that settles the first (and runs last), when another run of
  // the same service: every run settles every open request of its service.
  const char* settledBy = nullptr;
  // A case stopping after a booking: the places the run lists for it, which
  // its first document's booking must write, in that order, and no other.
  QStringList places = {};
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }



class MoneyRunFaultTest : public CardServiceTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    CardServiceTest::SetUp();
    registerTaxTables();
    registerCashReceiptTables();
    registerCompanyTables();
    for (const char* file : {"SLTAX.DBF", "SLTAXB.DBF", "SLECASH.DBF", "ASDOC.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    ASSERT_TRUE(m_cashFolder.isValid());
    setFaults({});
    if (isCard())
      startCardService();
    else if (isVirtual())
      startVirtualService();
    else if (GetParam().run == MoneyRun::EtaxRegister || GetParam().run == MoneyRun::EtaxCancel ||
             GetParam().run == MoneyRun::BatchInvoice)
      startEtaxService();
    else
      startCashService();
  }

  bool isCard() const { return GetParam().run == MoneyRun::CardCharge || GetParam().run == MoneyRun::CardCancel; }
  bool isVirtual() const {
    return GetParam().run == MoneyRun::VirtualIssue || GetParam().run == MoneyRun::VirtualCancel;
  }

  // --- The card service --------------------------------------------------

  void startCardService() {
    // Two bills to charge, and two whose due must never reach the service.
    addCardBill(u"1"_s, 10000);
    addCardBill(u"2"_s, 20000);
    addCardBill(u"3"_s, 0);
    addCardBill(u"4"_s, -8000);
    if (GetParam().run == MoneyRun::CardCancel) {
      // The first bill carries April's arrears: its cancel fails April's bill too.
      addBill(u"202404"_s, {{"BCMS01", xPadLeft(u"1"_s, 10)}, {"BCMS02", u"P1"_s}, {"BCMS23", u"000001"_s},
                            {"BCMS21", u"10"_s}, {"BCMS51", u"3"_s}, {"BCMS96", u"5000"_s}});
      setFirstBillsNumber(u"BCMS13", 5000);
    }
    const QString certs = QStringLiteral(BANK_LINK_CERTS_DIR "/");
    m_service = std::make_unique<LoopbackPeer>(
        QStringLiteral(PEERS_DIR "/card_service_peer.py"),
        QStringList{certs + u"peer.crt"_s, certs + u"peer.key"_s, ledgerFile(), faultFile(), dataFolder()});
    ASSERT_NE(m_service->port(), 0);
    setNh({{"CardHost", u"127.0.0.1"_s}, {"CardPort", QString::number(m_service->port())}});
  }

  static void addCardBill(const QString& customer, int due) {
    addMember(customer, {{"SLCMS51", u"3"_s}, {"SLCMS72", u"홍길동"_s}, {"SLCMS73", u"1111-2222-3333-4444"_s},
                         {"SLCMS74", u"2027.09"_s}, {"SLCMS16", u"1000"_s}});
    addBill(kMoneyPeriod, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer}, {"BCMS23", u"000001"_s},
                           {"BCMS06", u"05"_s}, {"BCMS21", u"10"_s}, {"BCMS20", u"1"_s}, {"BCMS51", u"3"_s},
                           {"BCMS96", QString::number(due)}, {"BCMS91", u"U"_s + customer}});
  }

  // Bills 1 and 2 charged once each and nothing else, as the bills, the
  // members and the payment history show.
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
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS92"_s, u"BCMS98"_s}),
              (QStringList{u"P1|11|"_s + approved[u"U1"_s] + u"|10000"_s, u"P2|11|"_s + approved[u"U2"_s] + u"|20000"_s,
                           u"P3|10||"_s, u"P4|10||"_s}));
    QStringList history =
        liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s, u"SLCMSP08"_s});
    history.sort();
    EXPECT_EQ(history, (QStringList{u"P1|11|10000|"_s + approved[u"U1"_s], u"P2|11|20000|"_s + approved[u"U2"_s]}));
    EXPECT_EQ(totalPaid(u"1"_s), u"11000"_s);
    EXPECT_EQ(totalPaid(u"2"_s), u"21000"_s);
  }

  // The first bill's charge cancelled once, as the service, the bills, the
  // history and the member's total show; chargedAgain: the bill, failed by
  // its cancel, was charged anew by the charge run that settled the cancel.
  void expectCardCancelledOnce(bool chargedAgain) {
    int cancels = 0;
    for (const QJsonObject& line : ledger())
      if (line[u"kind"] == u"C"_s && line[u"result"] == u"Y"_s) ++cancels;
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS78"_s, u"BCMS98"_s}).first(),
              chargedAgain ? u"P1|11||10000"_s : u"P1|15|승인취소|0"_s);
    QStringList cancelRows;
    for (const QString& row : liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s}))
      if (row.section(u'|', 1, 1) == u"16"_s) cancelRows.append(row);
    EXPECT_EQ(cancelRows, QStringList{u"P1|16|-10000"_s});
    EXPECT_EQ(totalPaid(u"1"_s), chargedAgain ? u"11000"_s : u"1000"_s);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(u"202404"_s), {u"BCMS02"_s, u"BCMS21"_s}), QStringList{u"P1|15"_s});
  }

  static QString totalPaid(const QString& customer) {
    for (const QString& row : liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS01"_s, u"SLCMS16"_s}))
      if (row.section(u'|', 0, 0) == customer) return row.section(u'|', 1);
    return {};
  }

  // --- The cash-receipt approval service ----------------------------------

  void startCashService() {
    m_service = std::make_unique<LoopbackPeer>(QStringLiteral(PEERS_DIR "/cash_approval_peer.py"),
                                               QStringList{m_cashFolder.path(), u"--ledger"_s, u"--journal"_s,
                                                           dataFolder()});
    ASSERT_GT(m_service->port(), 0);
    const QString file = dataFolder() + u"/LOG/SLECASH.INI"_s;
    QDir().mkpath(dataFolder() + u"/LOG"_s);
    for (const auto& [key, value] : QList<std::pair<QString, QString>>{
             {u"NO"_s, u"123-45-67890"_s}, {u"SERVER"_s, u"127.0.0.1"_s},
             {u"PORT"_s, QString::number(m_service->port())}, {u"CERTFILE"_s, m_cashFolder.filePath(u"ca.pem"_s)}})
      ini::writeValue(file, u"ECASH"_s, key, value);
    if (GetParam().run == MoneyRun::BatchIssue) {
      addCashBill(u"11"_s, u"010-1111-2222"_s, 11000);
      addCashBill(u"12"_s, u"010-3333-4444"_s, 22000);
      return;
    }
    addReceipt(u"1000-00001"_s, u"010-1111-2222"_s, 10000, 1000);
    addReceipt(u"1000-00002"_s, u"010-3333-4444"_s, 20000, 2000);
    addReceipt(u"1000-00003"_s, u"010-5555-6666"_s, 0, 0);  // must never reach the service
  }

  static void addReceipt(const QString& number, const QString& id, int supply, int vat) {
    addRow("SLECASH.DBF", {{"SLEC18", number}, {"SLEC04", id}, {"SLEC03", u"개인"_s},
                           {"SLEC06", QString::number(supply)}, {"SLEC07", QString::number(vat)}});
  }

  // A member withdrawn in May whose receipt is a cash receipt to id, or
  // with a business number an invoice.
  static void addCashBill(const QString& customer, const QString& id, int amount, const QString& businessNo = {}) {
    addMember(customer, {{"SLCMS03", u"회원"_s + customer}});
    BusinessRegistrationRow row;
    row.tradeName = u"상사"_s + customer;
    row.representative = u"대표"_s;
    row.registrationNo = businessNo;
    row.receiptKind = businessNo.isEmpty() ? u"개인"_s : QString();
    row.receiptIdentity = id;
    writeBusinessRegistration(dataFolder(), xPadLeft(customer, 10), u"M"_s, row);
    addBill(kMoneyPeriod, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS02", u"P"_s + customer}, {"BCMS23", u"000001"_s},
                           {"BCMS51", u"1"_s}, {"BCMS21", u"11"_s}, {"BCMS52", businessNo.isEmpty() ? u"2"_s : u"1"_s},
                           {"BCMS98", QString::number(amount)}, {"BCMS22", u"2024.05.10"_s}, {"BCMS55", u"0"_s}});
  }

  // The approvals the service holds live, per identification number.
  QMap<QString, QStringList> liveIssues() const {
    QMap<QString, QString> owner;  // approval -> id
    QSet<QString> voided;
    for (const QJsonObject& line : ledger()) {
      if (line[u"fn"] == u"issue"_s) {
        EXPECT_GT(line[u"amount"].toInt(), 0) << "an amount of 0 or less reached the service";
        if (line[u"result"] == u"0000"_s) owner[line[u"approval"].toString()] = line[u"id"].toString();
      } else if (line[u"fn"] == u"net"_s && owner.contains(line[u"of"].toString())) {
        voided.insert(line[u"of"].toString());
      }
    }
    QMap<QString, QStringList> live;
    for (auto it = owner.cbegin(); it != owner.cend(); ++it)
      if (!voided.contains(it.key())) live[it.value()].append(it.key());
    return live;
  }

  // Each receipt issued exactly once, and the book holds that approval.
  void expectIssuedOnce(const QStringList& ids, const QStringList& bookApprovals) {
    const QMap<QString, QStringList> live = liveIssues();
    EXPECT_EQ(live.keys(), ids);
    QStringList held;
    for (const QString& id : ids) {
      EXPECT_EQ(live[id].size(), 1) << id.toStdString() << " issued " << live[id].size() << " times";
      held += live[id];
    }
    EXPECT_EQ(bookApprovals, held);
  }

  QStringList bookRows(const QStringList& fields) const {
    QStringList rows = liveRowsAsPeerReads(u"SLECASH.DBF"_s, fields);
    rows.sort();
    return rows;
  }

  // Marks receipt 1000-00001 to be cancelled by the next send run.
  static void planCancelOfFirstReceipt() {
    dbf::Table book;
    book.setTableName(dataPath("SLECASH.DBF"));
    book.open();
    book.goTop();
    book.lockRecord();
    book.setText(u"SLEC10", u"취소예정");
    book.unlockRecord();
    book.commit();
  }

  void expectCashCancelledOnce() {
    // A cancel a network cancel put back is undone: the nets that quote the
    // first receipt's approval after its cancel take one off.
    int live = 0;
    QString lastCancel;
    for (const QJsonObject& line : ledger()) {
      if (line[u"fn"] == u"cancel"_s && line[u"result"] == u"0000"_s) {
        ++live;
        lastCancel = line[u"approval"].toString();
      }
      if (line[u"fn"] == u"net"_s && line[u"of"] == u"A00000001"_s && live > 0) --live;
    }
    EXPECT_EQ(live, 1) << "the receipt was withdrawn " << live << " times";
    EXPECT_EQ(bookRows({u"SLEC18"_s, u"SLEC10"_s, u"SLEC22"_s}).first(), u"1000-00001|승인취소|"_s + lastCancel);
  }

  // --- The e-tax service ---------------------------------------------------

  // The service's faults come with its script: "drop" makes the first
  // registration act and then answer nothing past the worker's wait;
  // "attach" makes it refuse the first statement attached (statements on).
  void startEtaxService() {
    QJsonObject script{{u"ledger"_s, true}, {u"journal"_s, dataFolder()}};
    if (GetParam().faults.contains(u"drop"_s))
      script[GetParam().run == MoneyRun::EtaxCancel ? u"DeleteTaxInvoice"_s : u"RegistTaxInvoice"_s] =
          QJsonArray{QJsonObject{{u"drop"_s, 5}}};
    const bool statements = GetParam().faults.contains(u"attach"_s);
    if (statements) script[u"AttachFileByFTP"_s] = QJsonArray{u"-20"_s};
    const QString scriptFile = m_cashFolder.filePath(u"script.json"_s);
    writeFile(scriptFile, QString::fromUtf8(QJsonDocument(script).toJson()));
    m_service = std::make_unique<LoopbackPeer>(QStringLiteral(PEERS_DIR "/etax_peer.py"),
                                               QStringList{m_cashFolder.path(), scriptFile});
    ASSERT_GT(m_service->port(), 0);
    const QString file = dataFolder() + u"/LOG/SLETAX.INI"_s;
    QDir().mkpath(dataFolder() + u"/LOG"_s);
    for (const auto& [key, value] : QList<std::pair<QString, QString>>{
             {u"SERVICE"_s, u"http://127.0.0.1:%1/"_s.arg(m_service->port())}, {u"ID"_s, u"member1"_s},
             {u"NO"_s, u"123-45-67890"_s}})
      ini::writeValue(file, u"ETAX"_s, key, value);
    if (statements) {
      // No host takes the statement files: the upload fails at once, and the
      // service's answer to the attachment decides.
      for (const auto& [key, value] : QList<std::pair<QString, QString>>{
               {u"FILE"_s, u"Y"_s}, {u"FTPHOST"_s, u"127.0.0.1"_s}, {u"FTPPORT"_s, u"1"_s}})
        ini::writeValue(file, u"ETAX"_s, key, value);
      QDir().mkpath(dataFolder() + u"/sys"_s);
      QFile::copy(QStringLiteral(PLACEON_SOURCE_DIR "/sys/SLPRT#T5.txt"), dataFolder() + u"/sys/SLPRT#T5.txt"_s);
    }
    if (GetParam().run == MoneyRun::BatchInvoice) {
      addCashBill(u"11"_s, {}, 11000, u"211-86-12345"_s);
      addCashBill(u"12"_s, {}, 22000, u"211-86-22222"_s);
      return;
    }
    addInvoice(u"0000000001"_s, 10000);
    addInvoice(u"0000000002"_s, 20000);
  }

  static void addInvoice(const QString& number, int supply) {
    addRow("SLTAX.DBF", {{"SLTAX01", number}, {"SLTAX02", u"2024.05.10"_s}, {"SLTAX04", u"211-86-12345"_s},
                         {"SLTAX05", u"한빛상사"_s}, {"SLTAX13", QString::number(supply)},
                         {"SLTAX14", QString::number(supply / 10)}, {"SLTAX15", QString::number(supply + supply / 10)},
                         {"SLTAX21", u"영수"_s}, {"SLTAX29", u"연동예정"_s}});
    addRow("SLTAXB.DBF", {{"SLTAXB01", number}, {"SLTAXB02", u"1"_s}, {"SLTAXB03", u"2024.05.10"_s},
                          {"SLTAXB04", u"관리비"_s}, {"SLTAXB06", QString::number(supply)}, {"SLTAXB07", u"1"_s},
                          {"SLTAXB08", QString::number(supply)}, {"SLTAXB09", u"N"_s},
                          {"SLTAXB10", QString::number(supply / 10)}});
  }

  // Each invoice registered exactly once, under the key its row holds.
  void expectRegisteredOnce() {
    QMap<QString, QStringList> keys;  // total -> keys registered and not withdrawn
    for (const QJsonObject& line : ledger())
      if (line[u"op"] == u"regist"_s) keys[line[u"total"].toString()].append(line[u"key"].toString());
    ASSERT_EQ(keys.keys(), (QStringList{u"11000"_s, u"22000"_s}));
    EXPECT_EQ(keys[u"11000"_s].size(), 1) << "the first invoice was registered " << keys[u"11000"_s].size() << " times";
    EXPECT_EQ(keys[u"22000"_s].size(), 1) << "the second invoice was registered " << keys[u"22000"_s].size() << " times";
    EXPECT_EQ(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX01"_s, u"SLTAX28"_s, u"SLTAX29"_s}),
              (QStringList{u"0000000001|"_s + keys[u"11000"_s].value(0) + u"|연동완료"_s,
                           u"0000000002|"_s + keys[u"22000"_s].value(0) + u"|연동완료"_s}));
  }

  // The statements the service was asked to attach, per management key.
  QMap<QString, int> attachments() const {
    QMap<QString, int> asked;
    for (const QByteArray& line : bytesOf(m_cashFolder.filePath(u"requests.jsonl"_s)).split('\n')) {
      const QJsonObject request = QJsonDocument::fromJson(line).object();
      if (request[u"op"] == u"AttachFileByFTP"_s) ++asked[request[u"args"][u"MgtKey"].toString()];
    }
    return asked;
  }

  // Each registration withdrawn exactly once, and the book says so.
  void expectWithdrawnOnce() {
    QMap<QString, int> withdrawn;  // key -> withdrawals
    for (const QJsonObject& line : ledger())
      if (line[u"op"] == u"delete"_s) ++withdrawn[line[u"key"].toString()];
    ASSERT_EQ(withdrawn.size(), 2);
    for (auto it = withdrawn.cbegin(); it != withdrawn.cend(); ++it)
      EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " withdrawn " << it.value() << " times";
    EXPECT_EQ(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX29"_s}), (QStringList{u"연동취소"_s, u"연동취소"_s}));
  }

  // --- The virtual-account service ------------------------------------------

  // Two approved auto-transfer members without an account, and the bank
  // whose name goes with its code.
  void startVirtualService() {
    addRow("SLCMSBK.DBF", {{"CMSBK01", u"11"_s}, {"CMSBK02", u"농협"_s}, {"CMSBK12", u"1"_s}});
    for (const QString& customer : {u"21"_s, u"22"_s})
      addMember(customer, {{"SLCMS51", u"1"_s}, {"SLCMS21", u"11"_s}, {"SLCMS03", u"회원"_s + customer},
                           {"SLCMS91", u"U"_s + customer}});
    const QString certs = QStringLiteral(BANK_LINK_CERTS_DIR "/");
    m_service = std::make_unique<LoopbackPeer>(
        QStringLiteral(PEERS_DIR "/virtual_account_peer.py"),
        QStringList{certs + u"peer.crt"_s, certs + u"peer.key"_s, ledgerFile(), faultFile(), dataFolder()});
    ASSERT_NE(m_service->port(), 0);
    setNh({{"CmsHost", u"127.0.0.1"_s}, {"VirtPort", QString::number(m_service->port())}});
  }

  // The accounts the service opened (op "issue") or cancelled (op
  // "cancel", result "Y"), per unique id.
  QMap<QString, QStringList> virtualLedger(const QString& op) const {
    QMap<QString, QStringList> accounts;
    for (const QJsonObject& line : ledger())
      if (line[u"op"] == op && line[u"result"] == u"Y"_s)
        accounts[line[u"id"].toString()].append(line[u"account"].toString());
    return accounts;
  }

  // Each member's account issued exactly once; the member row holds it with
  // its bank's name and one "21" event logs it.
  void expectVirtualIssuedOnce(const QString& state) {
    const QMap<QString, QStringList> issued = virtualLedger(u"issue"_s);
    ASSERT_EQ(issued.keys(), (QStringList{u"U21"_s, u"U22"_s}));
    for (const QString& id : issued.keys())
      EXPECT_EQ(issued[id].size(), 1) << id.toStdString() << " issued " << issued[id].size() << " times";
    QStringList members =
        liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS01"_s, u"SLCMS61"_s, u"SLCMS63"_s, u"SLCMS64"_s});
    for (QString& row : members) row.remove(u'-');
    EXPECT_EQ(members, (QStringList{u"21|"_s + state + u"|11 농협|"_s + issued[u"U21"_s].value(0),
                                    u"22|"_s + state + u"|11 농협|"_s + issued[u"U22"_s].value(0)}));
    QStringList events = liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP01"_s, u"SLCMSP04"_s});
    events.sort();
    EXPECT_EQ(events.filter(u"|21"_s), (QStringList{u"21|21"_s, u"22|21"_s}));
  }

  // Each member's account cancelled exactly once, as the member rows and
  // one "22" event each show.
  void expectVirtualCancelledOnce() {
    expectVirtualIssuedOnce(u"2"_s);
    const QMap<QString, QStringList> cancelled = virtualLedger(u"cancel"_s);
    ASSERT_EQ(cancelled.keys(), (QStringList{u"U21"_s, u"U22"_s}));
    for (const QString& id : cancelled.keys())
      EXPECT_EQ(cancelled[id].size(), 1) << id.toStdString() << " cancelled " << cancelled[id].size() << " times";
    QStringList events = liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP01"_s, u"SLCMSP04"_s});
    events.sort();
    EXPECT_EQ(events.filter(u"|22"_s), (QStringList{u"21|22"_s, u"22|22"_s}));
  }

  // --- The runs -----------------------------------------------------------

  // The card service's files lie in the test's folder, the others' in
  // their own.
  QString ledgerFile() const {
    return isCard() || isVirtual() ? root() + u"/ledger.jsonl"_s : m_cashFolder.filePath(u"ledger.jsonl"_s);
  }
  QString faultFile() const {
    return isCard() || isVirtual() ? root() + u"/faults.json"_s : m_cashFolder.filePath(u"faults.json"_s);
  }
  void setFaults(const QStringList& faults) {
    writeFile(faultFile(), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(faults)).toJson()));
  }

  QList<QJsonObject> ledger() const {
    QList<QJsonObject> lines;
    for (const QByteArray& line : bytesOf(ledgerFile()).split('\n'))
      if (!line.isEmpty()) lines.append(QJsonDocument::fromJson(line).object());
    return lines;
  }

  static const char* workerRun(MoneyRun run) {
    switch (run) {
      case MoneyRun::CardCharge: return "charge";
      case MoneyRun::CardCancel: return "cancel";
      case MoneyRun::CashIssue:
      case MoneyRun::CashCancel: return "cash-send";
      case MoneyRun::BatchIssue:
      case MoneyRun::BatchInvoice: return "receipt-issue";
      case MoneyRun::EtaxRegister: return "etax-send";
      case MoneyRun::EtaxCancel: return "etax-cancel";
      case MoneyRun::VirtualIssue: return "virtual-issue";
      case MoneyRun::VirtualCancel: return "virtual-cancel";
    }
    return "";
  }

  // Runs the worker count times at the same moment, stopping each at
  // stopAt; returns what each said (and keeps how each ended).
  QStringList runWorkers(const char* run, const std::string& stopAt, int count = 1) {
    const QString go = root() + u"/go"_s;
    QFile::remove(go);
    QList<QProcess*> workers;
    for (int i = 0; i < count; ++i) {
      auto* worker = new QProcess;
      worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(u"PLACEON_STOP_AT"_s, QString::fromStdString(stopAt));
      environment.insert(u"PLACEON_POINTS_FILE"_s, pointsFile());
      worker->setProcessEnvironment(environment);
      worker->start(QStringLiteral(MONEY_RUN_WORKER_PATH), {dataFolder(), QString::fromLatin1(run), go});
      workers.append(worker);
    }
    for (QProcess* worker : workers) {
      EXPECT_TRUE(worker->waitForReadyRead(60'000));
      EXPECT_EQ(worker->readLine().trimmed(), "ready");
    }
    writeFile(go, QString());
    QStringList said;
    m_exitCodes.clear();
    for (QProcess* worker : workers) {
      EXPECT_TRUE(worker->waitForFinished(120'000));
      said.append(QString::fromUtf8(worker->readAllStandardOutput()));
      m_exitCodes.append(worker->exitCode());
      delete worker;
    }
    return said;
  }

  // Where the workers note every point they reach.
  QString pointsFile() const { return root() + u"/points.txt"_s; }

  // The places the first booking of the last run wrote, as the points
  // between prefix "answer" and prefix "booked" name them.
  QStringList placesBooked(const QString& prefix) const {
    QStringList places;
    for (const QString& point : QString::fromUtf8(bytesOf(pointsFile())).split(u'\n', Qt::SkipEmptyParts)) {
      if (!point.startsWith(prefix)) continue;
      const QString step = point.mid(prefix.size());
      if (step == u"answer"_s) places.clear();
      else if (step == u"booked"_s) break;
      else if (step != u"row"_s && step != u"marked"_s && step != u"sent"_s) places.append(step);
    }
    return places;
  }

  // What the book shows against the journal's order: a line per row the
  // worker's check finds out of order (none expected).
  QString bookAgainstJournal() const {
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(MONEY_RUN_WORKER_PATH), {dataFolder(), u"check"_s, QString()});
    EXPECT_TRUE(worker.waitForFinished(60'000));
    return QString::fromUtf8(worker.readAllStandardOutput()).trimmed();
  }

  // Requests the service took without finding their journal row, Sending.
  QStringList unjournaled() const {
    QStringList lines;
    for (const QJsonObject& line : ledger())
      if (line[u"unjournaled"].toBool()) lines.append(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)));
    return lines;
  }

  // Changes the due of the first bill, as an import or another program
  // might while its charge is open.
  void editFirstBillsDue() const { setFirstBillsNumber(u"BCMS96", 99999); }

  // Writes value into field of May's first bill.
  static void setFirstBillsNumber(const char16_t* field, double value) {
    dbf::Table bills;
    bills.setTableName(dataFolder() + u'/' + billFile(kMoneyPeriod));
    bills.open();
    bills.goTop();
    bills.lockRecord();
    bills.setNumber(QStringView(field), value);
    bills.unlockRecord();
    bills.commit();
  }

  // The journal's rows not closed: "document|kind|state".
  static QStringList openJournalRows() {
    QStringList open;
    for (const QString& row : liveRowsAsPeerReads(u"SLREQ.DBF"_s, {u"RQ02"_s, u"RQ03"_s, u"RQ06"_s}))
      if (!row.endsWith(u"|C"_s)) open.append(row);
    return open;
  }

  // The name a run's report gives the document of a journal row.
  static QString reportName(const QString& row) {
    const QStringList document = row.section(u'|', 0, -3).split(u'|');
    if (document.first() == u"SLEC"_s) return document.value(1);
    if (document.first() == u"BILL"_s) return document.value(3) + u'-' + document.value(4);
    if (document.first() == u"SLTAX"_s || document.first() == u"KEY"_s) return document.value(1);
    if (document.first() == u"MEMBER"_s) return document.value(1) + u" 회원"_s + document.value(1);
    return document.value(1) + u'-' + document.value(2);
  }

  // The journal's files (not its seal, which no copy carries), copied
  // into folder or from it.
  QStringList journalFiles() const {
    QStringList files;
    for (const QString& name : QDir(dataFolder()).entryList(QDir::Files))
      if (name.startsWith(u"SLREQ."_s, Qt::CaseInsensitive) && !name.endsWith(u".CHK"_s, Qt::CaseInsensitive))
        files.append(name);
    return files;
  }
  void keepJournal(const QString& folder) const {
    QDir().mkpath(folder);
    for (const QString& name : journalFiles()) QFile::copy(dataFolder() + u'/' + name, folder + u'/' + name);
  }
  void putJournalBack(const QString& folder) const {
    for (const QString& name : journalFiles()) QFile::remove(dataFolder() + u'/' + name);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
      if (!name.endsWith(u".CHK"_s, Qt::CaseInsensitive)) QFile::copy(folder + u'/' + name, dataFolder() + u'/' + name);
  }

  // Tampers with the journal or the documents while the first bill's
  // request is in flight; the next run must stop naming the bill and send
  // nothing. Then the office puts its journal back, or (documents put back
  // older) settles the request by hand as the service says it went.
  void tamperThenSettle(Tamper tamper, const char* run) {
    const QString office = root() + u"/office"_s;
    keepJournal(office);
    const qsizetype asked = ledger().size();
    switch (tamper) {
      case Tamper::None: return;
      case Tamper::JournalDeleted:
        for (const QString& name : journalFiles()) QFile::remove(dataFolder() + u'/' + name);
        break;
      case Tamper::JournalCutShort: {
        QFile file(dataFolder() + u"/SLREQ.DBF"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray header = file.read(12);
        const int recordLength = quint8(header[10]) | (quint8(header[11]) << 8);
        ASSERT_TRUE(file.resize(file.size() - recordLength));
        break;
      }
      case Tamper::JournalOlderCopy:
        putJournalBack(root() + u"/older"_s);
        break;
      case Tamper::JournalForged: {
        QTemporaryDir elsewhere;
        {
          RequestJournal forger(elsewhere.path(), RequestJournal::Check::None);
          JournalEntry closed = forger.open({u"CARD"_s, u"202405|P1|000001"_s, u"charge"_s, u"2024.05.07 999999"_s, 10000});
          forger.closeUnsent(closed, u"처리됨"_s);
        }
        putJournalBack(elsewhere.path());  // the office's seal stays
        break;
      }
      case Tamper::DocumentsOlder:
        QFile::remove(dataFolder() + u'/' + billFile(kMoneyPeriod));
        QFile::copy(root() + u"/bills-before.dbf"_s, dataFolder() + u'/' + billFile(kMoneyPeriod));
        break;
    }
    const QString stopped = runWorkers(run, "").join(u'\n');
    EXPECT_EQ(ledger().size(), asked) << "a request went out while the journal and the documents disagree\n"
                                      << stopped.toStdString();
    EXPECT_TRUE(stopped.contains(u"청구 2024.05 P1-000001"_s)) << stopped.toStdString();
    if (tamper == Tamper::DocumentsOlder) {
      registerManualBookings();
      RequestJournal journal(dataFolder(), RequestJournal::Check::None);
      for (const JournalEntry& entry : journal.unsettled())
        settleRequestByHand(dataFolder(), entry.row, true, u"시험"_s);
      return;
    }
    putJournalBack(office);
  }

  QTemporaryDir m_cashFolder;
  std::unique_ptr<LoopbackPeer> m_service;
  QList<int> m_exitCodes;
};

TEST_P(MoneyRunFaultTest, every_document_is_charged_issued_or_cancelled_exactly_once) {
  const FaultCase& c = GetParam();
  const char* run = workerRun(c.run);
  const char* next = c.settledBy ? c.settledBy : run;
  // The cancels start from documents charged or issued plainly.
  if (c.run == MoneyRun::CardCancel) runWorkers("charge", "");
  if (c.run == MoneyRun::CashCancel) {
    runWorkers("cash-send", "");
    planCancelOfFirstReceipt();
  }
  if (c.run == MoneyRun::EtaxCancel) runWorkers("etax-send", "");
  if (c.run == MoneyRun::VirtualCancel) runWorkers("virtual-issue", c.preparedStopAt);
  if (c.tamper != Tamper::None) {
    keepJournal(root() + u"/older"_s);
    QFile::copy(dataFolder() + u'/' + billFile(kMoneyPeriod), root() + u"/bills-before.dbf"_s);
  }
  setFaults(c.faults);
  QFile::remove(pointsFile());
  const QString first = runWorkers(run, c.stopAt, c.twoAtOnce ? 2 : 1).join(u'\n');
  // The listing the stop points are walked by is the booking's own: it
  // names every place the booking wrote, in order.
  if (!c.places.isEmpty())
    EXPECT_EQ(placesBooked(QString::fromStdString(c.stopAt).chopped(u"booked"_s.size())), c.places);
  // The run reached its stop point, and the book agrees with the journal
  // there: no place booked before its answer, none missing after its close.
  if (!c.stopAt.empty()) EXPECT_EQ(m_exitCodes.value(0), 9) << c.stopAt << " was never reached\n" << first.toStdString();
  EXPECT_EQ(bookAgainstJournal(), QString()) << first.toStdString();
  const QStringList leftOpen = openJournalRows();
  // A run that ends on its own names every document it leaves unsettled.
  if (c.stopAt.empty())
    for (const QString& row : leftOpen)
      EXPECT_TRUE(first.contains(c.run == MoneyRun::CardCancel ? u"알 수 없습니다"_s : reportName(row)))
          << row.toStdString() << "\n" << first.toStdString();
  if (c.tamper != Tamper::None) tamperThenSettle(c.tamper, run);
  if (c.editDue) editFirstBillsDue();
  if (!c.settleFaults.isEmpty()) {
    // The service fails the settling run: what it cannot tell stays open.
    setFaults(c.settleFaults);
    const QString settling = runWorkers(next, "").join(u'\n');
    EXPECT_EQ(bookAgainstJournal(), QString()) << settling.toStdString();
    for (const QString& row : leftOpen)
      if (!row.endsWith(u"|O"_s)) EXPECT_TRUE(openJournalRows().contains(row)) << row.toStdString() << "\n" << settling.toStdString();
  }
  setFaults({});
  const QString second = runWorkers(next, "").join(u'\n');
  // What the second run settled of the first is named in its report (a
  // request that never went out needs no word).
  for (const QString& row : leftOpen)
    if (c.run != MoneyRun::CardCancel && c.run != MoneyRun::EtaxCancel && !row.endsWith(u"|O"_s) &&
        c.settleFaults.isEmpty() && c.tamper != Tamper::DocumentsOlder)
      EXPECT_TRUE(second.contains(reportName(row) + u": 이전"_s)) << second.toStdString();
  EXPECT_TRUE(openJournalRows().isEmpty()) << openJournalRows().join(u' ').toStdString();
  EXPECT_EQ(bookAgainstJournal(), QString());
  EXPECT_EQ(unjournaled(), QStringList()) << "requests went out before their journal row";

  switch (c.run) {
    case MoneyRun::CardCharge:
      expectChargedOnce();
      EXPECT_TRUE(second.contains(u"P3-000001: 출금액이 0원 이하라 보내지 않음"_s)) << second.toStdString();
      break;
    case MoneyRun::CardCancel:
      expectCardCancelledOnce(c.settledBy != nullptr);
      if (c.settledBy)
        EXPECT_TRUE(second.contains(u"P1-000001: 이전 실행의 출금취소(000001) 확인: 출금취소"_s)) << second.toStdString();
      break;
    case MoneyRun::CashIssue: {
      const QStringList rows = bookRows({u"SLEC18"_s, u"SLEC10"_s, u"SLEC05"_s});
      expectIssuedOnce({u"01011112222"_s, u"01033334444"_s},
                       {rows[0].section(u'|', 2), rows[1].section(u'|', 2)});
      EXPECT_EQ(rows[0].section(u'|', 0, 1) + u'|' + rows[1].section(u'|', 0, 1),
                u"1000-00001|승인완료|1000-00002|승인완료"_s);
      EXPECT_EQ(rows[2].section(u'|', 0, 1), u"1000-00003|승인실패"_s);
      break;
    }
    case MoneyRun::CashCancel:
      expectCashCancelledOnce();
      if (HasFailure()) ADD_FAILURE() << first.toStdString() << "\n---\n" << second.toStdString();
      break;
    case MoneyRun::EtaxRegister:
      expectRegisteredOnce();
      if (c.faults.contains(u"attach"_s)) {
        // The refused statement went again with the next send, and only it.
        const QStringList rows = liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX28"_s});
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(attachments(), (QMap<QString, int>{{rows[0], 2}, {rows[1], 1}}));
      }
      break;
    case MoneyRun::BatchInvoice: {
      QMap<QString, QStringList> keys;  // total -> keys registered
      for (const QJsonObject& line : ledger())
        if (line[u"op"] == u"regist"_s) keys[line[u"total"].toString()].append(line[u"key"].toString());
      ASSERT_EQ(keys.keys(), (QStringList{u"11000"_s, u"22000"_s}));
      EXPECT_EQ(keys[u"11000"_s].size(), 1) << "the first bill's invoice was registered " << keys[u"11000"_s].size() << " times";
      EXPECT_EQ(keys[u"22000"_s].size(), 1) << "the second bill's invoice was registered " << keys[u"22000"_s].size() << " times";
      QStringList booked = liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX15"_s, u"SLTAX28"_s});
      booked.sort();
      EXPECT_EQ(booked, (QStringList{u"11000|"_s + keys[u"11000"_s].value(0), u"22000|"_s + keys[u"22000"_s].value(0)}));
      EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS55"_s}),
                (QStringList{u"P11|1"_s, u"P12|1"_s}));
      break;
    }
    case MoneyRun::EtaxCancel:
      expectWithdrawnOnce();
      break;
    case MoneyRun::VirtualIssue:
      expectVirtualIssuedOnce(u"1"_s);
      break;
    case MoneyRun::VirtualCancel:
      expectVirtualCancelledOnce();
      break;
    case MoneyRun::BatchIssue: {
      const QStringList rows = bookRows({u"SLEC04"_s, u"SLEC05"_s});
      ASSERT_EQ(rows.size(), 2) << rows.join(u' ').toStdString();
      expectIssuedOnce({u"01011112222"_s, u"01033334444"_s}, {rows[0].section(u'|', 1), rows[1].section(u'|', 1)});
      EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS55"_s}),
                (QStringList{u"P11|1"_s, u"P12|1"_s}));
      break;
    }
  }
}

// A case stopping each run at every point of its requests' life: the row
// written, the document marked, the message sent, the answer kept, every
// place its booking writes (as the run's own listing names them) and the
// booking done.
std::vector<FaultCase> stopPointCases() {
  struct Run {
    const char* prefix;
    MoneyRun run;
    QString service, kind;
    QStringList places;
  };
  const QList<Run> runs = {
      {"card_charge", MoneyRun::CardCharge, u"CARD"_s, u"charge"_s, cardBookingPlaceNames(u"charge"_s)},
      {"card_cancel", MoneyRun::CardCancel, u"CARD"_s, u"cancel"_s, cardBookingPlaceNames(u"cancel"_s)},
      {"cash_issue", MoneyRun::CashIssue, u"CASH"_s, u"issue"_s, cashReceiptBookPlaceNames()},
      {"cash_cancel", MoneyRun::CashCancel, u"CASH"_s, u"cancel"_s, cashReceiptBookPlaceNames()},
      {"receipt_batch", MoneyRun::BatchIssue, u"CASH"_s, u"issue"_s, receiptBookingPlaceNames(u"CASH"_s, u"issue"_s)},
      {"receipt_batch_invoice", MoneyRun::BatchInvoice, u"ETAX"_s, u"register"_s,
       receiptBookingPlaceNames(u"ETAX"_s, u"register"_s)},
      {"etax_register", MoneyRun::EtaxRegister, u"ETAX"_s, u"register"_s, etaxInvoicePlaceNames()},
      {"etax_cancel", MoneyRun::EtaxCancel, u"ETAX"_s, u"delete"_s, etaxInvoicePlaceNames()},
      {"virtual_issue", MoneyRun::VirtualIssue, u"VIRT"_s, u"issue"_s, VirtualAccountRequests::placeNames()},
      {"virtual_cancel", MoneyRun::VirtualCancel, u"VIRT"_s, u"cancel"_s, VirtualAccountRequests::placeNames()},
  };
  std::vector<FaultCase> cases;
  for (const Run& run : runs)
    for (const QString& point :
         QStringList{u"row"_s, u"marked"_s, u"sent"_s, u"answer"_s} + run.places + QStringList{u"booked"_s}) {
      FaultCase c{std::string(run.prefix) + "_stopped_at_" + point.toStdString(), run.run,
                  (run.service + u'.' + run.kind + u'.' + point).toStdString(), {}};
      if (point == u"booked"_s) c.places = run.places;
      cases.push_back(c);
    }
  return cases;
}

// The answer lost, late or refused, the service down, two PCs at once.
std::vector<FaultCase> serviceFaultCases() {
  const auto settledByAnother = [](const char* name, MoneyRun run, const char* stopAt, const char* settledBy) {
    FaultCase c{name, run, stopAt, {}};
    c.settledBy = settledBy;
    return c;
  };
  return {
      {"card_charge_answer_dropped_then_queried", MoneyRun::CardCharge, "", {u"drop"_s}},
      {"card_charge_answer_and_query_dropped", MoneyRun::CardCharge, "", {u"drop"_s, u"drop"_s}},
      {"card_charge_answer_late_and_query_dropped", MoneyRun::CardCharge, "", {u"late"_s, u"drop"_s}},
      {"card_charge_answer_and_query_dropped_then_query_refused_unnamed", MoneyRun::CardCharge, "",
       {u"drop"_s, u"drop"_s}, false, "", {u"refuse"_s}},
      {"card_charge_answer_and_query_dropped_then_query_late", MoneyRun::CardCharge, "", {u"drop"_s, u"drop"_s},
       false, "", {u"late"_s}},
      {"card_charge_due_changed_while_open", MoneyRun::CardCharge, "CARD.charge.sent", {}, false, "", {}, true},
      {"card_charge_service_down", MoneyRun::CardCharge, "", {u"down"_s}},
      {"card_charge_on_two_PCs_at_once", MoneyRun::CardCharge, "", {}, true},
      {"card_cancel_answer_dropped_then_queried", MoneyRun::CardCancel, "", {u"ok"_s, u"drop"_s}},
      {"card_cancel_answer_and_query_dropped", MoneyRun::CardCancel, "", {u"ok"_s, u"drop"_s, u"drop"_s}},
      {"card_cancel_on_two_PCs_at_once", MoneyRun::CardCancel, "", {}, true},
      // Killed after the refund: the next charge run books the cancel, and
      // names it.
      settledByAnother("card_cancel_stopped_after_the_refund_then_settled_by_the_charge_run", MoneyRun::CardCancel,
                       "CARD.cancel.sent", "charge"),
      {"cash_issue_answer_dropped", MoneyRun::CashIssue, "", {u"drop"_s}},
      {"cash_issue_answer_late", MoneyRun::CashIssue, "", {u"late"_s}},
      {"cash_issue_answer_dropped_then_network_cancel_refused_unnamed", MoneyRun::CashIssue, "", {u"drop"_s}, false,
       "", {u"refuse"_s}},
      {"cash_issue_on_two_PCs_at_once", MoneyRun::CashIssue, "", {}, true},
      {"cash_cancel_answer_dropped", MoneyRun::CashCancel, "", {u"drop"_s}},
      {"cash_cancel_on_two_PCs_at_once", MoneyRun::CashCancel, "", {}, true},
      {"receipt_batch_answer_dropped", MoneyRun::BatchIssue, "", {u"drop"_s}},
      {"receipt_batch_on_two_PCs_at_once", MoneyRun::BatchIssue, "", {}, true},
      {"receipt_batch_invoice_answer_late", MoneyRun::BatchInvoice, "", {u"drop"_s}},
      {"receipt_batch_invoice_on_two_PCs_at_once", MoneyRun::BatchInvoice, "", {}, true},
      {"etax_register_answer_late", MoneyRun::EtaxRegister, "", {u"drop"_s}},
      {"etax_register_on_two_PCs_at_once", MoneyRun::EtaxRegister, "", {}, true},
      {"etax_register_statement_refused_then_attached_again", MoneyRun::EtaxRegister, "", {u"attach"_s}},
      {"etax_cancel_answer_late", MoneyRun::EtaxCancel, "", {u"drop"_s}},
      {"etax_cancel_on_two_PCs_at_once", MoneyRun::EtaxCancel, "", {}, true},
      {"virtual_issue_answer_dropped_then_queried", MoneyRun::VirtualIssue, "", {u"drop"_s}},
      {"virtual_issue_answer_and_query_dropped", MoneyRun::VirtualIssue, "", {u"drop"_s, u"drop"_s}},
      {"virtual_issue_answer_and_query_dropped_then_query_refused_unnamed", MoneyRun::VirtualIssue, "",
       {u"drop"_s, u"drop"_s}, false, "", {u"refuse"_s}},
      {"virtual_issue_answer_late_then_queried", MoneyRun::VirtualIssue, "", {u"late"_s}},
      {"virtual_issue_service_down", MoneyRun::VirtualIssue, "", {u"down"_s}},
      {"virtual_issue_on_two_PCs_at_once", MoneyRun::VirtualIssue, "", {}, true},
      {"virtual_cancel_answer_dropped_then_queried", MoneyRun::VirtualCancel, "", {u"drop"_s}},
      {"virtual_cancel_answer_and_query_dropped", MoneyRun::VirtualCancel, "", {u"drop"_s, u"drop"_s}},
      {"virtual_cancel_on_two_PCs_at_once", MoneyRun::VirtualCancel, "", {}, true},
      // The issue of the second member is left open and settled by the cancel.
      {"virtual_cancel_settling_an_issue_left_open", MoneyRun::VirtualCancel, "", {}, false, "VIRT.issue.sent#2"},
  };
}

// The journal or the documents changed under a request in flight.
std::vector<FaultCase> tamperCases() {
  const auto tampered = [](const char* name, MoneyRun run, const char* stopAt, Tamper tamper) {
    FaultCase c{name, run, stopAt, {}};
    c.tamper = tamper;
    return c;
  };
  return {
      tampered("card_charge_journal_deleted", MoneyRun::CardCharge, "CARD.charge.sent", Tamper::JournalDeleted),
      tampered("card_charge_journal_cut_short", MoneyRun::CardCharge, "CARD.charge.sent", Tamper::JournalCutShort),
      tampered("card_cancel_journal_replaced_by_an_older_copy", MoneyRun::CardCancel, "CARD.cancel.sent",
               Tamper::JournalOlderCopy),
      tampered("card_charge_journal_replaced_by_a_forged_one", MoneyRun::CardCharge, "CARD.charge.sent",
               Tamper::JournalForged),
      tampered("card_charge_bills_put_back_older", MoneyRun::CardCharge, "CARD.charge.sent", Tamper::DocumentsOlder),
  };
}

std::vector<FaultCase> moneyFaultCases() {
  std::vector<FaultCase> cases = stopPointCases();
  for (const FaultCase& c : serviceFaultCases()) cases.push_back(c);
  for (const FaultCase& c : tamperCases()) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, MoneyRunFaultTest, ::testing::ValuesIn(moneyFaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return info.param.name + "_exactly_once";
                         });

}  // namespace
