/*
 * Gives the receipt tests a billing folder with empty books, two loopback services and helpers to
 * plant data and read results. SetUp creates the tables, which is enough for a test that just
 * loads lists. A test that issues or cancels calls startServices first, because that call starts
 * the peers and writes their ports into the settings the code under test reads. Members and bills
 * are then planted through the static helpers, and the outcome is read from the bill file and from
 * the request log in the peer folder.
 */
#pragma once

#include "companies/attachments/business_registration.h"
#include "companies/ledger/company_table_layouts.h"
#include "platform/ini/ini_file.h"
#include "tax/cash_receipts/cash_receipt_tables.h"
#include "tax/etax/etax_settings.h"
#include "tax/invoices/tax_invoice_tables.h"
#include "tests/cms/billing/billing_fixture.h"
#include "tests/tax/office_identity_fixture.h"
#include "foundation/settings/settings.h"
#include "tests/support/loopback_peer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// A billing folder with the books of the receipt batches (SLTAX.DBF,
// SLTAXB.DBF, SLECASH.DBF), the business registrations (ASDOC.DBF), and
// the stand-in e-tax service and cash-receipt approval server on loopback
// that the data folder's settings point at.
class ReceiptFolderTest : public BillingFolderTest {
 protected:
  // Points the session bus at a path that doesn't exist, before any test of the suite runs, so
  // that nothing here talks to the desktop's real bus.
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  // The order matters: the base class prepares the data folder that dataPath relies on, and the
  // layouts have to be registered before the loop, since the result of findTableLayout is
  // dereferenced at once.
  void SetUp() override {
    BillingFolderTest::SetUp();
    registerTaxTables();
    registerCashReceiptTables();
    registerCompanyTables();
    for (const char* file : {"SLTAX.DBF", "SLTAXB.DBF", "SLECASH.DBF", "ASDOC.DBF"})
      dbf::Table::create(dataPath(file), findTableLayout(QString::fromLatin1(file))->fields);
    ASSERT_TRUE(m_peerDir.isValid());
  }

  // Starts both services; etaxScript maps an e-tax operation to its
  // answers (tests/support/peers/etax_peer.py).
  void startServices(const QByteArray& etaxScript = "{}") {
    // The script is written and closed before the peer starts, so the whole text is on disk when
    // the peer opens it. The default "{}" scripts no operation.
    QFile script(m_peerDir.filePath(QStringLiteral("script.json")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(etaxScript);
    script.close();
    m_etax = std::make_unique<LoopbackPeer>(
        QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/etax_peer.py"),
        QStringList{m_peerDir.path(), script.fileName()});
    ASSERT_GT(m_etax->port(), 0);
    // The port is known only once the peer runs, so the address can't be written to the settings
    // any earlier.
    const QString etaxFile = etaxSettingsFile(dataFolder());
    ini::writeValue(etaxFile, QStringLiteral("ETAX"), QStringLiteral("SERVICE"),
                    QStringLiteral("http://127.0.0.1:%1/").arg(m_etax->port()));
    ini::writeValue(etaxFile, QStringLiteral("ETAX"), QStringLiteral("ID"), QStringLiteral("member1"));
    setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());

    const QString cashFolder = m_peerDir.filePath(QStringLiteral("cash"));
    // The folder has to exist before the peer is started on it; CERTFILE below names ca.pem in
    // this same folder.
    QDir().mkpath(cashFolder);
    m_cash = std::make_unique<LoopbackPeer>(
        QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/cash_approval_peer.py"), QStringList{cashFolder});
    ASSERT_GT(m_cash->port(), 0);
    const QString cashFile = dataFolder() + QStringLiteral("/LOG/SLECASH.INI");
    QDir().mkpath(dataFolder() + QStringLiteral("/LOG"));
    const auto cash = [&](const char* key, const QString& value) {
      ini::writeValue(cashFile, QStringLiteral("ECASH"), QString::fromLatin1(key), value);
    };
    cash("NO", QStringLiteral("123-45-67891"));
    cash("SERVER", QStringLiteral("127.0.0.1"));
    cash("PORT", QString::number(m_cash->port()));
    cash("CERTFILE", cashFolder + QStringLiteral("/ca.pem"));
  }

  // The e-tax requests of operation op, in order.
  QList<QJsonObject> etaxRequests(const QString& op) const {
    QFile file(m_peerDir.filePath(QStringLiteral("requests.jsonl")));
    QList<QJsonObject> out;
    // No log file means no request was recorded, so the answer is an empty list and not a failure.
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
      // The piece after the last line break is empty and parses to an object without "op", so it
      // matches no named operation.
      const QJsonObject request = QJsonDocument::fromJson(line).object();
      if (request[u"op"].toString() == op) out.append(request);
    }
    return out;
  }

  // A CMS member with a business registration: an invoice buyer (number
  // the business number) or a cash-receipt id (kind "개인").
  static void addMemberWith(const QString& customer, const QString& name, const QString& businessNo,
                            const QString& cashId = {}) {
    addMember(customer, {{"SLCMS03", name}, {"SLCMS04", name + QStringLiteral(" 정보")}, {"SLCMS14", QStringLiteral("김판매")}});
    // With neither a number nor an id the member gets no registration row at all, which is how the
    // tests make a buyer that can't be given a receipt.
    if (businessNo.isEmpty() && cashId.isEmpty()) return;
    BusinessRegistrationRow row;
    row.tradeName = name + QStringLiteral("상사");
    row.representative = name;
    row.address1 = QStringLiteral("서울시 중구");
    row.businessType = QStringLiteral("서비스");
    row.businessItem = QStringLiteral("관리");
    row.registrationNo = businessNo;
    row.email = QStringLiteral("buyer@example.com");
    // The kind is set just when there is a cash-receipt id, so an invoice buyer has an empty kind
    // and identity.
    row.receiptKind = cashId.isEmpty() ? QString() : QStringLiteral("개인");
    row.receiptIdentity = cashId;
    // The key is padded to ten places, "1" becoming nine spaces and a 1, the same form
    // addReceiptBill writes to BCMS01.
    writeBusinessRegistration(dataFolder(), xPadLeft(customer, 10), QStringLiteral("M"), row);
  }

  // A bill of kPeriod: customer, collection state, receipt kind, amount,
  // receipt state and number.
  static void addReceiptBill(const QString& customer, const char* collected, const char* kind, int amount,
                             const char* state = "0", const char* number = "") {
    // The defaults make a bill not yet issued: state "0" and no number. Passing state "1" with a
    // number plants an approved bill without any service, and without a row in the receipt books.
    addBill(kPeriod, {{"BCMS01", xPadLeft(customer, 10)}, {"BCMS51", QStringLiteral("1")}, {"BCMS21", collected},
                      {"BCMS52", kind}, {"BCMS98", QString::number(amount)}, {"BCMS22", kWithdrawn},
                      {"BCMS55", state}, {"BCMS53", number}});
  }

  static QStringList billsAsPeerReads() {
    // Each bill reads as customer|number|message|state, so an approved one is "1|1000-00001||1"
    // and an untouched one "2|||0".
    return liveRowsAsPeerReads(billFile(kPeriod), {"BCMS01", "BCMS53", "BCMS54", "BCMS55"});
  }

  static inline const QString kPeriod = QStringLiteral("202603");
  // Lies inside kPeriod and differs from the run date the tests pass, so a document's date shows
  // which of the two was used.
  static inline const QString kWithdrawn = QStringLiteral("2026.03.10");

  // Declared before the peers, so it is destroyed after them: the folder holds their script, log
  // and certificate and must outlast both.
  QTemporaryDir m_peerDir;
  // Both peers are null until startServices runs.
  std::unique_ptr<LoopbackPeer> m_etax;
  std::unique_ptr<LoopbackPeer> m_cash;
};
