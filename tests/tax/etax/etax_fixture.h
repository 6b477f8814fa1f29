/*
 * Runs the e-tax tests against two peer processes that share one temporary folder with the test.
 * The script goes in as a file before the service starts, and the service's record of requests and
 * violations is read back from files in the same folder, so a test checks what really went over
 * the wire. A test calls startService first, because the ports written into the settings are known
 * only once the peers run. A test that skips it runs with no service set.
 */
#pragma once

#include "platform/ini/ini_file.h"
#include "tax/etax/etax_settings.h"
#include "tax/etax/invoice_record.h"
#include "tests/support/loopback_peer.h"
#include "tests/tax/office_identity_fixture.h"
#include "tests/tax/tax_fixture.h"
#include "foundation/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

// A data folder with the tax book's tables, the stand-in e-tax service and
// the FTP server on loopback, and SLETAX.INI pointing at them. The secret
// store keeps to its file (no keyring is reached).
class EtaxFolderTest : public TaxFolderTest {
 protected:
  // Runs once before the suite's first test, so the address is in place before a test opens the
  // secret store.
  static void SetUpTestSuite() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); }

  void SetUp() override {
    TaxFolderTest::SetUp();
    ASSERT_TRUE(m_peerDir.isValid());
    // The FTP peer gets this folder as its root, so it has to exist before startService.
    QDir(m_peerDir.path()).mkdir(QStringLiteral("ftp"));
  }

  // Starts both peers with the service's script (JSON); writes the settings
  // (member ID "member1", password the default "5870") and more keys.
  void startService(const QByteArray& script = "{}", const QList<std::pair<QString, QString>>& more = {}) {
    QFile file(m_peerDir.filePath(QStringLiteral("script.json")));
    // A failed ASSERT here leaves startService only, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    // Closed before the peer starts, so that the whole script is on disk when it is read.
    file.close();
    m_service = std::make_unique<LoopbackPeer>(
        QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/peers/etax_peer.py"),
        QStringList{m_peerDir.path(), file.fileName()});
    ASSERT_GT(m_service->port(), 0);
    m_ftp = std::make_unique<LoopbackPeer>(
        QStringLiteral(PLACEON_SOURCE_DIR "/tests/platform/ftp/ftp_peer.py"),
        QStringList{ftpRoot(), QStringLiteral("member1"), QStringLiteral("5870")});
    ASSERT_GT(m_ftp->port(), 0);
    setEtax(QStringLiteral("SERVICE"), QStringLiteral("http://127.0.0.1:%1/").arg(m_service->port()));
    setEtax(QStringLiteral("FTPHOST"), QStringLiteral("127.0.0.1"));
    setEtax(QStringLiteral("FTPPORT"), QString::number(m_ftp->port()));
    setEtax(QStringLiteral("ID"), QStringLiteral("member1"));
    setTestOfficeIdentity(dataFolder(), perPcSettingsFolder());
    // Written last, so a key given by the test replaces the one set above, such as another ID.
    for (const auto& [key, value] : more) setEtax(key, value);
  }

  static void setEtax(const QString& key, const QString& value) {
    ini::writeValue(etaxSettingsFile(dataFolder()), QStringLiteral("ETAX"), key, value);
  }

  // Gives an empty array when the file cannot be opened, the same as for an empty file.
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QString ftpRoot() const { return m_peerDir.filePath(QStringLiteral("ftp")); }

  // The requests the service took, in order.
  QList<QJsonObject> requests() const {
    // The log is read anew on each call, so a list taken earlier does not grow with later
    // requests. Each line holds one JSON object, and the empty piece after the last line break is
    // skipped.
    QFile file(m_peerDir.filePath(QStringLiteral("requests.jsonl")));
    QList<QJsonObject> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : file.readAll().split('\n'))
      if (!line.isEmpty()) out.append(QJsonDocument::fromJson(line).object());
    return out;
  }
  QStringList operations() const {
    QStringList ops;
    for (const QJsonObject& request : requests()) ops.append(request[u"op"].toString());
    return ops;
  }
  // What the service found wrong in the requests (empty when all were right).
  QByteArray violations() const {
    // A file that cannot be opened reads as no violations.
    QFile file(m_peerDir.filePath(QStringLiteral("violations.txt")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Copies the shipped statement template into the data folder's sys.
  static void installStatementTemplate() {
    QDir().mkpath(dataFolder() + QStringLiteral("/sys"));
    // QFile::copy does not overwrite, so a template already in the folder stays as it is.
    QFile::copy(QStringLiteral(PLACEON_SOURCE_DIR "/sys/SLPRT#T5.txt"),
                dataFolder() + QStringLiteral("/sys/SLPRT#T5.txt"));
  }

  // A three-line document of a receiver whose numbers carry hyphens.
  static TTaxBaro sampleRecord() {
    TTaxBaro record;
    record.number = QStringLiteral("0000000042");
    // The trailing blank here and the blanks around the remarks are deliberate input: code using
    // this record meets untrimmed text.
    record.company = QStringLiteral("(주)한빛상사 ");
    record.ceo = QStringLiteral("김대표");
    record.address1 = QStringLiteral("서울시 중구");
    record.address2 = QStringLiteral("을지로 1");
    record.businessKind = QStringLiteral("도소매");
    record.businessItem = QStringLiteral("사무용품");
    record.businessNo = QStringLiteral("211-86-12345");
    record.contact = QStringLiteral("박담당");
    record.mobile = QStringLiteral("010-1234-5678");
    record.email = QStringLiteral("buyer@example.com");
    record.receiptOrClaim = QStringLiteral("영수");
    record.issueDate = QStringLiteral("2024.03.05");
    record.paymentKind = QStringLiteral("외상");
    record.linkState = QStringLiteral("연동예정");
    record.remark1 = QStringLiteral(" 비고1 ");
    record.remark2 = QStringLiteral(" 비고2");
    // Amounts follow quantity times price: 10 x 25000 = 250000 and 2 x 80000 = 160000. The third
    // line has a price but quantity 0, so its amount and tax are 0.
    const TTaxBaroLine lines[] = {
        {QStringLiteral("20240305"), QStringLiteral("복사용지"), QStringLiteral("A4"), 10, 25000, 250000, 25000},
        {QStringLiteral("20240305"), QStringLiteral("토너"), QString(), 2, 80000, 160000, 16000},
        {QStringLiteral("20240306"), QStringLiteral("볼펜"), QStringLiteral("흑색"), 0, 500, 0, 0},
    };
    // Entries count from 1, the array from 0.
    for (int n = 1; n <= 3; ++n) record.entry(n) = lines[n - 1];
    record.lineCount = 3;
    // The totals have to agree with the lines: 250000 + 160000 + 0 = 410000, tax 25000 + 16000 + 0
    // = 41000, together 451000.
    record.supplyTotal = 410000;
    record.vatTotal = 41000;
    record.grandTotal = 451000;
    // The summary folds the three lines into one: the first item's name "and 2 others", quantity
    // 1, with the supply total as both price and amount.
    record.summary() = {QStringLiteral("20240305"), QStringLiteral("복사용지 외2건"), QString(), 1, 410000, 410000, 41000};
    return record;
  }

  // Declared before the peers, so it is destroyed after them and the folder outlives the processes
  // using it.
  QTemporaryDir m_peerDir;
  std::unique_ptr<LoopbackPeer> m_service;
  std::unique_ptr<LoopbackPeer> m_ftp;
};
