#pragma once

// The fixture of the money runs' fault table (money_runs_exactly_once_test.cpp):
// the stand-in services that keep a ledger of what they did, the documents
// each run starts from, the runs in a worker process of their own, and the
// checks that every document was charged, issued or cancelled exactly once.
#include "companies/attachments/business_registration.h"
#include "companies/ledger/company_table_layouts.h"
#include "platform/ini/ini_file.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "tests/tax/office_identity_fixture.h"
#include "foundation/settings/settings.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/manual_bookings.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/members/register/virtual_account_requests.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/etax/etax_requests.h"
#include "cms/billing/collection/bill_edits.h"
#include "foundation/audit/audit_log.h"
#include "foundation/journal/document_marks.h"
#include "foundation/tables/table_openers.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/invoices/tax_book_rows.h"
#include "tax/invoices/tax_document.h"
#include "tests/cms/billing/cards/card_fixture.h"
#include "tests/cms/billing/results/result_sheet.h"
#include "tests/support/run_program.h"
#include "tests/support/program_start.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace money_runs {

using namespace Qt::StringLiterals;

inline const QString kMoneyPeriod = u"202405"_s;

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
  VirtualCancel,
  ResultSheet,  // the bank's result sheet of a month's withdrawals, no service
  BankSend,     // the members' account requests of a request date to the CMS service
};

class MoneyRunFaultTest;
// What is done between the first run and the next: the journal or the
// documents changed, a request settled by hand, a document edited. It checks
// what it expects of the runs it makes itself.
using Between = std::function<void(MoneyRunFaultTest& test)>;

struct FaultCase {
  std::string name;
  MoneyRun run = MoneyRun::CardCharge;
  std::string stopAt;  // the point the first run stops at; "" none
  QStringList faults;  // what the service does with each request of the first run
  bool twoAtOnce = false;
  std::string preparedStopAt;  // the point the run preparing a cancel stops at; "" none
  // What the service does with each request of the run that settles the
  // first (a third, plain run follows); none: the second run is plain.
  QStringList settleFaults;
  // The point the run settling the first stops at ("" none): a plain run
  // follows, which settles what that one left.
  std::string settleStopAt;
  // The document's amount is changed between the first run and the next
  // (the first bill's due).
  bool editDue = false;
  Between between = nullptr;
  // The act settles by hand every request the first run left open: the
  // books must show each settle before any later run could book it.
  bool settledBetween = false;
  // Whether the next run names each request of the first it settles (a
  // case whose act settles them itself does not).
  bool namesSettled = true;
  // The run that settles the first (and runs last), when another run of
  // the same service: every run settles every open request of its service.
  const char* settledBy = nullptr;
  // A case stopping after a booking: the places the run lists for it, which
  // its first document's booking must write, in that order, and no other.
  QStringList places;
  // The service's settings before the first run ("no server", "closed
  // port"); the next run has them as the test set them up.
  std::string firstSetting;
  // What is done before the first run (after the runs a cancel starts
  // from).
  Between before = nullptr;
  // What the case expects of the books and the service at the end, in
  // place of its run's exactly-once checks.
  Between expect = nullptr;
  // How many charges of the first bill a card cancel case cancels, one
  // after the other.
  int cancels = 1;
  // The cash-receipt requests' clock stands still at this stamp
  // ("yyyyMMddHHmmss") in every run of the case: every request of a run
  // reads the same second, and a later run reads it again (a clock put
  // back). Empty: the system's clock.
  QString stampClock;
  // The n-th change the first run makes to the journal's files (SLREQ.DBF,
  // SLREQ.NSX) is refused as by a full disk; 0 none.
  int fullDiskAt = 0;
  // The point of the first run at which another PC saves the supplier's
  // business number; "" none.
  std::string saveSupplierAt;
};

inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

inline FaultCase faultCase(std::string name, MoneyRun run, std::string stopAt = {}, QStringList faults = {}) {
  FaultCase c;
  c.name = std::move(name);
  c.run = run;
  c.stopAt = std::move(stopAt);
  c.faults = std::move(faults);
  return c;
}




class MoneyRunFaultTest : public CardServiceTest, public ::testing::WithParamInterface<FaultCase> {
 public:
  // For the acts of the cases (the functions between the runs).
  using CardServiceTest::addBill;
  using CardServiceTest::billFile;
  using CardServiceTest::bytesOf;
  using CardServiceTest::dataFolder;
  using CardServiceTest::liveRowsAsPeerReads;
  using CardServiceTest::root;
  using CardServiceTest::setNh;
  using CardServiceTest::writeFile;

  void SetUp() override {
    CardServiceTest::SetUp();
    registerTaxTables();
    registerCashReceiptTables();
    registerCompanyTables();
    for (const char* file : {"SLTAX.DBF", "SLTAXB.DBF", "SLECASH.DBF", "ASDOC.DBF", "SLEVENT.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    ASSERT_TRUE(m_cashFolder.isValid());
    setFaults({});
    if (GetParam().run == MoneyRun::ResultSheet)
      prepareResultSheet();
    else if (isCard())
      startCardService();
    else if (isVirtual())
      startVirtualService();
    else if (isBank())
      startBankService();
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
  bool isBank() const { return GetParam().run == MoneyRun::BankSend; }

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
  // Every bill with a due above 0 (bills 1 and 2, and any a case added)
  // charged once and nothing else, as the bills, the members and the
  // payment history show.
  void expectChargedOnce() {
    QMap<QString, QString> approved, amounts;  // member -> sequence, amount charged
    for (const QJsonObject& line : ledger()) {
      if (line[u"kind"] != u"N"_s) continue;
      EXPECT_GT(line[u"amount"].toString().toLongLong(), 0) << "a due of 0 or less reached the service";
      if (line[u"result"] != u"Y"_s) continue;
      const QString member = line[u"member"].toString();
      EXPECT_FALSE(approved.contains(member)) << member.toStdString() << " charged twice";
      approved[member] = line[u"seq"].toString();
      amounts[member] = line[u"amount"].toString();
    }
    QStringList charged, bills, history;
    for (const QString& bill : liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS96"_s})) {
      const QString payer = bill.section(u'|', 0, 0);
      if (bill.section(u'|', 1).toLongLong() <= 0) {
        bills.append(payer + u"|10||"_s);
        continue;
      }
      const QString member = u'U' + payer.mid(1);
      charged.append(member);
      bills.append(payer + u"|11|"_s + approved[member] + u'|' + amounts[member]);
      history.append(payer + u"|11|"_s + amounts[member] + u'|' + approved[member]);
      EXPECT_EQ(totalPaid(payer.mid(1)), QString::number(1000 + amounts[member].toLongLong())) << member.toStdString();
    }
    charged.sort();
    ASSERT_EQ(approved.keys(), charged);
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS92"_s, u"BCMS98"_s}), bills);
    QStringList booked =
        liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s, u"SLCMSP08"_s});
    booked.sort();
    history.sort();
    EXPECT_EQ(booked, history);
  }

  // No blank row left in a book by an append cut short: each was used by
  // the booking done again.
  void expectNoBlankRows() const {
    for (const auto& [file, key] : QList<std::pair<QString, QString>>{{u"SLCMSP.DBF"_s, u"SLCMSP04"_s},
                                                                     {u"SLECASH.DBF"_s, u"SLEC18"_s},
                                                                     {u"SLTAX.DBF"_s, u"SLTAX01"_s},
                                                                     {u"SLTAXB.DBF"_s, u"SLTAXB01"_s}})
      EXPECT_FALSE(liveRowsAsPeerReads(file, {key}).contains(QString())) << file.toStdString() << " keeps a blank row";
  }

  // The first bill's charge cancelled once, as the service, the bills, the
  // history and the member's total show; chargedAgain: the bill, failed by
  // its cancel, was charged anew by the charge run that settled the cancel.
  // times: the charges of the first bill cancelled one after the other, each
  // once, with a history row of its own.
  void expectCardCancelledOnce(bool chargedAgain, int times = 1) {
    QMap<QString, int> cancels;  // sequence -> cancels made
    for (const QJsonObject& line : ledger())
      if (line[u"kind"] == u"C"_s && line[u"result"] == u"Y"_s) ++cancels[line[u"seq"].toString()];
    EXPECT_EQ(cancels.size(), times);
    for (auto it = cancels.cbegin(); it != cancels.cend(); ++it)
      EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " cancelled " << it.value() << " times";
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s, u"BCMS21"_s, u"BCMS78"_s, u"BCMS98"_s}).first(),
              chargedAgain ? u"P1|11||10000"_s : u"P1|15|승인취소|0"_s);
    QStringList cancelRows, cancelled;
    for (const QString& row :
         liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP02"_s, u"SLCMSP04"_s, u"SLCMSP05"_s, u"SLCMSP08"_s}))
      if (row.section(u'|', 1, 1) == u"16"_s) cancelRows.append(row);
    for (const QString& sequence : cancels.keys()) cancelled.append(u"P1|16|-10000|"_s + sequence);
    cancelRows.sort();
    EXPECT_EQ(cancelRows, cancelled);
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
             {u"NO"_s, u"123-45-67891"_s}, {u"SERVER"_s, u"127.0.0.1"_s},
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

  // The receipt of the member customer goes to id.
  static void setReceiptIdentity(const QString& customer, const QString& id) {
    BusinessRegistrationRow row;
    row.tradeName = u"상사"_s + customer;
    row.representative = u"대표"_s;
    row.receiptKind = u"개인"_s;
    row.receiptIdentity = id;
    writeBusinessRegistration(dataFolder(), xPadLeft(customer, 10), u"M"_s, row);
  }

  // Each bill of the batch has its own receipt, issued exactly once: the
  // approvals the service holds live are those the book's rows hold, one
  // per bill, and each bill names its own row.
  void expectEachBillIssuedOnce() {
    QStringList live;
    for (const QStringList& approvals : liveIssues()) live += approvals;
    live.sort();
    const QStringList rows = bookRows({u"SLEC18"_s, u"SLEC05"_s});
    QStringList held;
    for (const QString& row : rows) held.append(row.section(u'|', 1));
    held.sort();
    EXPECT_EQ(held, live);
    EXPECT_EQ(live.size(), liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS02"_s}).size())
        << live.join(u' ').toStdString();
    QStringList named;
    for (const QString& bill : liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS53"_s, u"BCMS55"_s})) {
      EXPECT_EQ(bill.section(u'|', 1), u"1"_s);
      named.append(bill.section(u'|', 0, 0));
    }
    named.sort();
    QStringList numbers;
    for (const QString& row : rows) numbers.append(row.section(u'|', 0, 0));
    EXPECT_EQ(named, numbers);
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

  // No two cash-receipt requests to one identification number went out
  // under one stamp: a network cancel of either would name both.
  static void expectStampsOnce() {
    if (!QFileInfo::exists(dataFolder() + u"/SLREQ.DBF"_s)) return;
    QStringList sent;
    for (const QString& row : liveRowsAsPeerReads(u"SLREQ.DBF"_s, {u"RQ01"_s, u"RQ04"_s}))
      if (row.startsWith(u"CASH|"_s)) sent.append(row.section(u'|', 1, 1) + u'|' + row.section(u'|', 3, 3));
    for (const QString& stamp : sent) EXPECT_EQ(sent.count(stamp), 1) << stamp.toStdString() << " went out twice";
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
  // registration (or withdrawal) act and then answer nothing past the
  // worker's wait, "lose" makes it answer nothing without acting; "attach"
  // makes it refuse the first statement attached (statements on),
  // "statements" only turns them on; "state unknown" answers the first state
  // call with no state; "withdrawn as 5031" lists a withdrawn invoice as
  // 발행취소.
  void startEtaxService() {
    const QStringList& faults = GetParam().faults;
    QJsonObject script{{u"ledger"_s, true}, {u"journal"_s, dataFolder()}};
    const QString sent = GetParam().run == MoneyRun::EtaxCancel ? u"DeleteTaxInvoice"_s : u"RegistTaxInvoice"_s;
    if (faults.contains(u"drop"_s)) script[sent] = QJsonArray{QJsonObject{{u"drop"_s, 5}}};
    if (faults.contains(u"lose"_s)) script[sent] = QJsonArray{QJsonObject{{u"lose"_s, 5}}};
    if (faults.contains(u"state unknown"_s))
      script[u"GetTaxInvoiceState"_s] = QJsonArray{QJsonObject{{u"empty"_s, true}}};
    if (faults.contains(u"withdrawn as 5031"_s)) script[u"withdrawnState"_s] = 5031;
    const bool statements = faults.contains(u"attach"_s) || faults.contains(u"statements"_s);
    if (faults.contains(u"attach"_s)) script[u"AttachFileByFTP"_s] = QJsonArray{u"-20"_s};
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
    setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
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

  // Each registration withdrawn exactly once, and the book says so;
  // askedWhatItHolds: a withdrawal went out that the service answered
  // holding nothing (a journal row that never kept its number).
  void expectWithdrawnOnce(bool askedWhatItHolds = false) {
    QMap<QString, int> withdrawn;  // key -> withdrawals
    for (const QJsonObject& line : ledger())
      if (line[u"op"] == u"delete"_s) ++withdrawn[line[u"key"].toString()];
    ASSERT_EQ(withdrawn.size(), 2);
    for (auto it = withdrawn.cbegin(); it != withdrawn.cend(); ++it)
      EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " withdrawn " << it.value() << " times";
    EXPECT_EQ(liveRowsAsPeerReads(u"SLTAX.DBF"_s, {u"SLTAX29"_s}), (QStringList{u"연동취소"_s, u"연동취소"_s}));
    // The service was never asked to withdraw a key it no longer held.
    if (askedWhatItHolds) return;
    for (const QJsonObject& line : ledger())
      EXPECT_NE(line[u"op"].toString(), u"delete-nothing"_s) << line[u"key"].toString().toStdString();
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

  // --- The bank's result sheet ------------------------------------------------

  // Member 4 without a payer number (the sheet of layout 5 names the
  // customer) and member 5 with one, their May bills to withdraw, and the
  // sheet paying member 4's.
  static void prepareResultSheet() {
    addMember(u"4"_s, {{"SLCMS21", u"11"_s}, {"SLCMS16", u"1000"_s}});
    addMember(u"5"_s, {{"SLCMS21", u"11"_s}, {"SLCMS16", u"1000"_s}});
    addBill(kMoneyPeriod, {{"BCMS01", xPadLeft(u"4"_s, 10)}, {"BCMS23", u"000001"_s}, {"BCMS21", u"10"_s},
                           {"BCMS07", u"44000"_s}, {"BCMS96", u"44000"_s}, {"BCMS97", u"0"_s}});
    addBill(kMoneyPeriod, {{"BCMS01", xPadLeft(u"5"_s, 10)}, {"BCMS02", u"P5"_s}, {"BCMS23", u"000001"_s},
                           {"BCMS21", u"10"_s}, {"BCMS07", u"30000"_s}, {"BCMS96", u"30000"_s}, {"BCMS97", u"0"_s}});
    writeResultSheet(dataFolder() + u"/RESULTS.xlsx"_s, u"[['고객번호', '출금액'], ['4', 44000]]"_s);
  }

  // Each payment of the sheets booked once: on its bill, in the history
  // and in the member's total paid.
  static void expectPaidOnce() {
    EXPECT_EQ(liveRowsAsPeerReads(billFile(kMoneyPeriod), {u"BCMS01"_s, u"BCMS21"_s, u"BCMS98"_s}),
              (QStringList{u"4|11|44000"_s, u"5|11|30000"_s}));
    QStringList history = liveRowsAsPeerReads(u"SLCMSP.DBF"_s, {u"SLCMSP01"_s, u"SLCMSP04"_s, u"SLCMSP05"_s});
    history.sort();
    EXPECT_EQ(history, (QStringList{u"4|11|44000"_s, u"5|11|30000"_s}));
    EXPECT_EQ(totalPaid(u"4"_s), u"45000"_s);
    EXPECT_EQ(totalPaid(u"5"_s), u"31000"_s);
  }

  // --- The CMS account-approval service -----------------------------------

  // Three auto-transfer members planned for the bank, and the stand-in
  // bank every run of the case sends to.
  void startBankService() {
    for (const QString& customer : {u"31"_s, u"32"_s, u"33"_s}) addBankMember(customer);
    const QString certs = QStringLiteral(BANK_LINK_CERTS_DIR "/");
    m_service = std::make_unique<LoopbackPeer>(QStringLiteral(PEERS_DIR "/cms_bank_peer.py"),
                                               QStringList{certs + u"peer.crt"_s, certs + u"peer.key"_s, ledgerFile(),
                                                           faultFile()});
    ASSERT_NE(m_service->port(), 0);
    setNh({{"CmsHost", u"127.0.0.1"_s}, {"CmsPort", QString::number(m_service->port())}, {"UserID", u"OFFICE7"_s}});
  }

  // A member planned for the bank ("N1") under payer number "202405000"
  // and its customer number, paying from an account of its own.
  static void addBankMember(const QString& customer) {
    addMember(customer, {{"SLCMS02", u"202405000"_s + customer}, {"SLCMS03", u"회원"_s + customer},
                         {"SLCMS07", u"30000"_s}, {"SLCMS21", u"N1"_s}, {"SLCMS42", u"03 기업은행"_s},
                         {"SLCMS43", u"110-"_s + customer}, {"SLCMS44", u"예금주"_s + customer},
                         {"SLCMS45", u"800101"_s}, {"SLCMS51", u"1"_s}, {"SLCMS91", u"U"_s + customer}});
  }

  // The accounts the bank holds live, by payer ("<account>|<holder>"), as
  // its ledger's results made them; every payer registered anew more than
  // once, and every account and holder registered under two payers, fails.
  QMap<QString, QString> bankRegistrations() const {
    QMap<QString, QString> live;
    QMap<QString, int> registered;
    for (const QJsonObject& line : ledger()) {
      const QString op = line[u"op"].toString(), payer = line[u"payer"].toString();
      if (op == u"register"_s && ++registered[payer] > 1) ADD_FAILURE() << payer.toStdString() << " registered twice";
      if (op == u"register"_s || op == u"change"_s)
        live.insert(payer, line[u"account"].toString() + u'|' + line[u"holder"].toString());
      if (op == u"terminate"_s) live.remove(payer);
    }
    QMap<QString, QString> payerOf;
    for (auto it = live.cbegin(); it != live.cend(); ++it) {
      EXPECT_FALSE(payerOf.contains(it.value()))
          << it.value().toStdString() << " registered under " << payerOf.value(it.value()).toStdString() << " and "
          << it.key().toStdString() << ": withdrawn twice";
      payerOf.insert(it.value(), it.key());
    }
    return live;
  }

  // Every member the bank holds is approved ("11") under the payer number
  // and with the account the bank holds, as the member rows show, and the
  // bank holds every approved member; members are "<customer>|<payer>".
  void expectMembersAsTheBankHoldsThem(const QStringList& members) {
    const QMap<QString, QString> live = bankRegistrations();
    QStringList held, shown;
    for (const QString& member : members) held.append(member + u'|' + live.value(member.section(u'|', 1)));
    for (const QString& row : liveRowsAsPeerReads(u"SLCMS.DBF"_s, {u"SLCMS01"_s, u"SLCMS02"_s, u"SLCMS21"_s,
                                                                  u"SLCMS43"_s, u"SLCMS44"_s})) {
      if (row.section(u'|', 2, 2) != u"11"_s) continue;
      shown.append(row.section(u'|', 0, 1) + u'|' + row.section(u'|', 3, 3).remove(u'-') + u'|' + row.section(u'|', 4));
    }
    held.sort();
    shown.sort();
    EXPECT_EQ(shown, held);
    EXPECT_EQ(live.size(), members.size()) << QStringList(live.keys()).join(u' ').toStdString();
  }

  // --- The runs -----------------------------------------------------------

  // The card service's files lie in the test's folder, the others' in
  // their own.
  QString ledgerFile() const {
    return isCard() || isVirtual() || isBank() ? root() + u"/ledger.jsonl"_s : m_cashFolder.filePath(u"ledger.jsonl"_s);
  }
  QString faultFile() const {
    return isCard() || isVirtual() || isBank() ? root() + u"/faults.json"_s : m_cashFolder.filePath(u"faults.json"_s);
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
      case MoneyRun::ResultSheet: return "result-sheet";
      case MoneyRun::BankSend: return "bank-send";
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
      if (!GetParam().stampClock.isEmpty()) environment.insert(u"PLACEON_STAMP_CLOCK"_s, GetParam().stampClock);
      if (m_fullDiskAt > 0) environment.insert(u"PLACEON_FULL_DISK_AT"_s, QString::number(m_fullDiskAt));
      if (!m_chargeDay.isEmpty()) environment.insert(u"PLACEON_CHARGE_DAY"_s, m_chargeDay);
      environment.insert(u"PLACEON_REQUEST_DATE"_s, m_requestDate);
      if (!m_saveSupplierAt.isEmpty()) {
        environment.insert(u"PLACEON_SAVE_SUPPLIER_AT"_s, m_saveSupplierAt);
        environment.insert(u"PLACEON_SAVE_SUPPLIER_NO"_s, u"220-81-62138"_s);
      }
      worker->setProcessEnvironment(environment);
      worker->start(QStringLiteral(MONEY_RUN_WORKER_PATH),
                    {m_workerFolder.isEmpty() ? dataFolder() : m_workerFolder, QString::fromLatin1(run), go});
      workers.append(worker);
    }
    for (QProcess* worker : workers) {
      EXPECT_EQ(readyLineOf(*worker, "a money run worker"), "ready");
    }
    writeFile(go, QString());
    QStringList said;
    m_exitCodes.clear();
    for (QProcess* worker : workers) {
      EXPECT_TRUE(finishedProgram(*worker));
      said.append(QString::fromUtf8(worker->readAllStandardOutput()));
      m_exitCodes.append(worker->exitCode());
      delete worker;
    }
    return said;
  }

  // Where the workers note every point they reach.
  QString pointsFile() const { return root() + u"/points.txt"_s; }

  // The places the first booking of the last run wrote, as the points
  // between prefix "answer" and prefix "booked" name them (an addition's
  // "<place>.planned" is not a place of its own).
  QStringList placesBooked(const QString& prefix) const {
    QStringList places;
    for (const QString& point : QString::fromUtf8(bytesOf(pointsFile())).split(u'\n', Qt::SkipEmptyParts)) {
      if (!point.startsWith(prefix)) continue;
      const QString step = point.mid(prefix.size());
      if (step == u"answer"_s) places.clear();
      else if (step == u"booked"_s) break;
      else if (step != u"row"_s && step != u"marked"_s && step != u"sent"_s && !step.endsWith(u".planned"_s))
        places.append(step);
    }
    return places;
  }

  // What the book shows against the journal's order: a line per row the
  // worker's check finds out of order (none expected).
  QString bookAgainstJournal() const {
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    worker.start(QStringLiteral(MONEY_RUN_WORKER_PATH), {dataFolder(), u"check"_s, QString()});
    EXPECT_TRUE(finishedProgram(worker));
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
    if (!QFileInfo::exists(dataFolder() + u"/SLREQ.DBF"_s)) return open;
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

  // Copies folder from into to as an office copies a whole folder: every
  // file of it and of its sub-folders made anew.
  static void copyFolderWhole(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      const QString copy = to + u'/' + QDir(from).relativeFilePath(file);
      QDir().mkpath(QFileInfo(copy).path());
      QFile::copy(file, copy);
    }
  }
  // The data folder moved to another disk and back, as an office moves it:
  // copied whole, and every file of it made anew where it was. The files
  // left behind are held until the copies stand, as they are on the other
  // disk: a file system hands a freed file's number to the next file made,
  // and a copy under its old file's number would not have moved at all.
  void moveFolderWhole() const {
    const QString moved = root() + u"/moved"_s;
    const QString held = root() + u"/held"_s;
    copyFolderWhole(dataFolder(), moved);
    QDirIterator files(dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString file = files.next();
      const QString kept = held + u'/' + QDir(dataFolder()).relativeFilePath(file);
      QDir().mkpath(QFileInfo(kept).path());
      QFile::rename(file, kept);
    }
    copyFolderWhole(moved, dataFolder());
    QDir(moved).removeRecursively();
    QDir(held).removeRecursively();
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
  // The journal's files and its seal, copied into folder.
  void keepJournal(const QString& folder) const {
    QDir().mkpath(folder);
    for (const QString& name : journalFiles() + QStringList{u"SLREQ.CHK"_s})
      QFile::copy(dataFolder() + u'/' + name, folder + u'/' + name);
  }
  // Appends a row to the journal as a tool that edits tables would: state
  // its code (RQ06), answer what it keeps.
  static void appendJournalRow(const JournalRequest& request, QChar state, const QString& answer) {
    dbf::Table journal;
    journal.setTableName(dataFolder() + u"/SLREQ.DBF"_s);
    journal.open();
    journal.append();
    journal.setText(u"RQ01", request.service);
    journal.setText(u"RQ02", request.document);
    journal.setText(u"RQ03", request.kind);
    journal.setText(u"RQ04", request.key);
    journal.setNumber(u"RQ05", double(request.amount));
    journal.setText(u"RQ06", QString(state));
    journal.setText(u"RQ07", answer);
    journal.setText(u"RQ09", u"2024.05.07 10:00:00"_s);
    journal.commit();
    journal.unlockRecord();
  }
  // The journal's seal, which no copy carries.
  static void removeSeal() { QFile::remove(dataFolder() + u"/SLREQ.CHK"_s); }
  // The seal of the journal in folder put in place of this one's.
  static void copySeal(const QString& folder) {
    removeSeal();
    QFile::copy(folder + u"/SLREQ.CHK"_s, dataFolder() + u"/SLREQ.CHK"_s);
  }

  // The journal's files of folder put in place of this one's; withSeal:
  // its seal too (the office's own journal put back as it kept it).
  void putJournalBack(const QString& folder, bool withSeal = false) const {
    for (const QString& name : journalFiles()) QFile::remove(dataFolder() + u'/' + name);
    if (withSeal) removeSeal();
    for (const QString& name : QDir(folder).entryList(QDir::Files))
      if (withSeal || !name.endsWith(u".CHK"_s, Qt::CaseInsensitive))
        QFile::copy(folder + u'/' + name, dataFolder() + u'/' + name);
  }

  // The documents the runs change (the bills of the month and of the
  // month before, the members, the history, the receipt and invoice
  // books), copied into folder, or put back from it as a restore of an
  // older archive would (the journal stays).
  static QStringList documentFiles() {
    return {billFile(kMoneyPeriod), billFile(u"202404"_s), u"SLCMS.DBF"_s,  u"SLCMSP.DBF"_s,
            u"SLECASH.DBF"_s,       u"SLTAX.DBF"_s,        u"SLTAXB.DBF"_s};
  }
  static void keepDocuments(const QString& folder) {
    QDir().mkpath(folder + u"/BILL"_s);
    for (const QString& file : documentFiles())
      for (const QString& part : {file, file.chopped(4) + u".SMT"_s})
        QFile::copy(dataFolder() + u'/' + part, folder + u'/' + part);
  }
  static void putDocumentsBack(const QString& folder) {
    for (const QString& file : documentFiles()) {
      if (!QFileInfo::exists(folder + u'/' + file)) continue;
      for (const QString& part : {file, file.chopped(4) + u".SMT"_s, file.chopped(4) + u".NSX"_s})
        QFile::remove(dataFolder() + u'/' + part);
      // The index is made again from the table put back.
      for (const QString& part : {file, file.chopped(4) + u".SMT"_s})
        QFile::copy(folder + u'/' + part, dataFolder() + u'/' + part);
    }
  }

  // The cash-receipt service's settings as the first run of a case has
  // them: "no server" (the default, SERVER unset) or "closed port" (the
  // connection refused); setUpService() sets them as the fixture had them.
  void serviceSetting(const std::string& setting) const {
    const QString file = dataFolder() + u"/LOG/SLECASH.INI"_s;
    if (setting == "no server") ini::writeValue(file, u"ECASH"_s, u"SERVER"_s, QString());
    if (setting == "closed port") ini::writeValue(file, u"ECASH"_s, u"PORT"_s, u"1"_s);
  }
  // What no archive brings set again, as the office does on a PC whose
  // folder was lost: this PC's own settings, secrets and the bank
  // network's certificate (the card service's host, the e-tax certificate
  // key) and the cash-receipt service's certificate.
  void setUpThisPcAgain() {
    QDir().mkpath(home() + u"XC3"_s);
    QFile::copy(QStringLiteral(BANK_LINK_CERTS_DIR "/cert.der"), home() + u"XC3/cert.der"_s);
    if (isCard()) setNh({{"CardHost", u"127.0.0.1"_s}, {"CardPort", QString::number(m_service->port())}});
    ini::writeValue(dataFolder() + u"/LOG/SLECASH.INI"_s, u"ECASH"_s, u"CERTFILE"_s, m_cashFolder.filePath(u"ca.pem"_s));
    SecretStore(perPcSettingsFolder()).setValue(u"EtaxCertKey"_s, kTestCertKey);
  }
  void setUpService() const {
    const QString file = dataFolder() + u"/LOG/SLECASH.INI"_s;
    ini::writeValue(file, u"ECASH"_s, u"SERVER"_s, u"127.0.0.1"_s);
    ini::writeValue(file, u"ECASH"_s, u"PORT"_s, QString::number(m_service->port()));
  }

  QTemporaryDir m_cashFolder;
  std::unique_ptr<LoopbackPeer> m_service;
  QList<int> m_exitCodes;
  // Set for the first run of a case with fullDiskAt.
  int m_fullDiskAt = 0;
  // The path the workers reach the data folder by, when another than
  // dataFolder() (a second PC's share); empty: dataFolder().
  QString m_workerFolder;
  // The day the card charge runs charge on ("yyyy.MM.dd"); empty: 2024.05.07.
  QString m_chargeDay;
  // The request date of the bank's runs ("yyyy.mm.dd").
  QString m_requestDate = u"2024.05.07"_s;
  // The point of the first run at which another PC saves the supplier's
  // business number (220-81-62138); empty: none.
  QString m_saveSupplierAt;
};

}  // namespace money_runs