// Every client that sends a password or office data, against a server that
// offers no TLS and stands across the network (an address of this PC that
// is not a loopback one): each refuses before anything of the account or
// the office's data reaches the server, and says which setting to mend or
// what the server lacks (the maker's notices and the carrier bridge say
// nothing); the posts over HTTP and the bridge do not even connect. That the same clients go over
// TLS where the server offers it is the FTP, SMTP and HTTP clients' own
// tests'. The bank link is TLS by construction, pinned to its certificate
// (bank_link_channel_test.cpp).
#include "callmark/carriers/usage_notices.h"
#include "messaging/mail/mail_account.h"
#include "messaging/mail/mail_batch.h"
#include "messaging/sms/msoft/msoft_requests.h"
#include "messaging/sms/settings/sms_settings.h"
#include "office/backup/backup_report.h"
#include "office/backup/backup_run.h"
#include "office/backup/backup_settings.h"
#include "foundation/settings/settings.h"
#include "platform/carrier/carrier_bridge.h"
#include "platform/ini/ini_file.h"
#include "platform/net/smtp_client.h"
#include "platform/secret/secret_store.h"
#include "platform/vendor/cash_approval_library.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_service.h"
#include "tax/etax/etax_settings.h"
#include "tests/support/loopback_ftp.h"
#include "tests/support/loopback_smtp.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qstring_printing.h"

#include <QDateTime>

#include <functional>

namespace {

class SilentView : public BackupView {
 public:
  void showProgress(const QString&, int, int) override {}
  void hideProgress() override {}
  void showStatus(const QString&) override {}
  void hideStatus() override {}
  QString chooseTarget(const QString&) override { return {}; }
  void showMessage(const QString&) override {}
  bool stopAsked() override { return false; }
};

class ClearTransportTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
    writeFile(local(), QStringLiteral("the office's data"));
  }
  QString local() const { return root() + QStringLiteral("/upload.bin"); }
};

TEST_F(ClearTransportTest, NoClientSendsItsAccountOrTheOfficesDataToAServerWithoutTls) {
  if (LoopbackFtp::outsideAddress().isEmpty()) GTEST_SKIP() << "this PC has no address but the loopback one";
  const LoopbackFtp server(QStringLiteral("office"), QStringLiteral("secret-4711"), {false, {}, true});
  ASSERT_GT(server.port(), 0);
  const QString host = server.host();
  const QString port = QString::number(server.port());
  const QString plainSite = QStringLiteral("http://%1:%2").arg(host, port);
  const LoopbackSmtp mailServer({QStringLiteral("--bind"), host, QStringLiteral("--no-starttls")});
  ASSERT_GT(mailServer.port(), 0);
  SecretStore secrets(perPcSettingsFolder());

  const auto mailTo = [&](const QString& user) {
    const MailAccount account{host, QString::number(mailServer.port()), user, QStringLiteral("secret-4711"),
                              QStringLiteral("office@example.kr")};
    try {
      sendMailTo(account, {}, QStringLiteral("구직자 명단"), QStringLiteral("the office's data"),
                 {1, QStringLiteral("company@example.kr"), QStringLiteral("회사")});
    } catch (const Failure& failure) {
      return failure.text();
    }
    return QStringLiteral("sent");
  };
  struct Row {
    const char* client;
    std::function<QString()> run;  // what the user is told
    QString names;                 // the setting or the missing protection the message names
    bool connects;                 // whether the client reaches the server at all
  };
  const QList<Row> rows = {
      {"web backup",
       [&] {
         secrets.setValue(kWebBackupHostKey, host);
         secrets.setValue(kWebBackupPortKey, port);
         secrets.setValue(kWebBackupUserKey, QStringLiteral("office"));
         secrets.setValue(kWebBackupPasswordKey, QStringLiteral("secret-4711"));
         SilentView view;
         const QString reply = TFormSLBackDone(view).UploadWebBackup(QStringLiteral("A1.zip"), local(),
                                                                     QDateTime::currentDateTime());
         EXPECT_TRUE(reply.startsWith(QStringLiteral("0 "))) << reply.toStdString();
         return reply;
       },
       QStringLiteral("비밀정보 WebBackupHost"), true},
      {"backup report",
       [&] {
         secrets.setValue(kBackupReportSiteKey, plainSite);
         const QString reply = sendBackupReport(backupReportSite(), {QStringLiteral("A1"), {}, {}, {}, {}, {}, 12});
         EXPECT_EQ(backupReplyCode(reply), -21);
         return reply;
       },
       QStringLiteral("비밀정보 BackupReportSite"), false},
      {"callmark usage notice",
       [&] {
         secrets.setValue(kBackupReportSiteKey, plainSite);
         SendKtLineNotice({QStringLiteral("0212345678")});  // the maker's: nothing to tell the user
         return QString();
       },
       QString(), false},
      {"e-tax statement",
       [&] {
         ini::writeValues(etaxSettingsFile(home()), {{"ETAX", "FTPHOST", host}, {"ETAX", "FTPPORT", port},
                                                     {"ETAX", "ID", "office"}});
         EtaxLink link(home(), perPcSettingsFolder());
         link.LoadEtaxSettings(home());
         QDir().mkpath(QFileInfo(link.statementFile(QStringLiteral("K1"))).path());
         EXPECT_TRUE(QFile::copy(local(), link.statementFile(QStringLiteral("K1"))));
         return link.UploadStatement(QStringLiteral("K1"));
       },
       QStringLiteral("SLETAX.INI [ETAX] FTPHOST"), true},
      {"e-tax service address", [&] { return etaxServiceRefusal(plainSite + u'/'); },
       QStringLiteral("SLETAX.INI의 SERVICE"), false},
      {"e-tax service call",
       [&] {
         try {
           EtaxService(plainSite + u'/', QStringLiteral("key")).callCode(QStringLiteral("GetBalanceCostAmount"),
                                                                         {QStringLiteral("1234567890")});
         } catch (const Failure& failure) {
           return failure.text();
         }
         return QStringLiteral("called");
       },
       QStringLiteral("SLETAX.INI의 SERVICE"), false},
      {"SMS picture",
       [&] {
         QString problem;
         EXPECT_FALSE(msoftUploadPicture(QStringLiteral("https://") + host,
                                         {server.port(), QStringLiteral("office"), QStringLiteral("secret-4711")},
                                         local(), QStringLiteral("test.jpg"), problem));
         return problem;
       },
       QStringLiteral("SLUSER.INI [SMS] MSoftSite"), true},
      {"SMS provider site",
       [&] {
         const SmsSettings sms;
         sms.setSite(SmsSite::MSoft, plainSite);
         EXPECT_EQ(sms.site(SmsSite::MSoft), QString());  // no request has an address to go to
         return sms.siteRefusal(SmsSite::MSoft);
       },
       QStringLiteral("MSoftSite=https://"), false},
      {"cash-receipt approval",
       [&] {
         const auto library = vendor::newCashApprovalLibrary(QString());
         library->SetServerA(host, server.port());
         library->SetBussinessCode(QStringLiteral("1234567890"));
         QByteArray reply;
         EXPECT_EQ(library->CaAuthOpenRequestA(reply), vendor::kCashApprovalCipherError);
         return QStringLiteral("TLS");
       },
       QStringLiteral("TLS"), true},
      {"carrier bridge (KT and LG U+ logins)",
       [&] {
         CarrierBridge bridge(host + u':' + port, std::chrono::seconds(2));
         EXPECT_EQ(bridge.call(QStringLiteral("LOGIN"), {"1", "key", "office", "secret-4711"}), std::nullopt);
         return QString();
       },
       QString(), false},
      {"mail with a login", [&] { return mailTo(QStringLiteral("office")); },
       QStringLiteral("STARTTLS)을 지원하지 않아 로그인하지 않았습니다"), false},
      {"mail without a login", [&] { return mailTo(QString()); },
       QStringLiteral("STARTTLS)을 지원하지 않아 메일을 보내지 않았습니다"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.client);
    const qsizetype connectsBefore = server.events(QStringLiteral("connect")).size();
    const QString told = row.run();
    EXPECT_TRUE(told.contains(row.names)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("secret-4711"))) << told.toStdString();
    if (!row.connects) {
      EXPECT_EQ(server.events(QStringLiteral("connect")).size(), connectsBefore);
    }
  }
  // The clients that connected went no further than asking for TLS.
  EXPECT_EQ(server.events(QStringLiteral("connect")).size(), 4);
  EXPECT_EQ(server.events(QStringLiteral("user")).size(), 0);
  EXPECT_TRUE(QDir(server.served()).isEmpty());
  EXPECT_EQ(mailServer.events(QStringLiteral("auth")).size(), 0);
  EXPECT_EQ(mailServer.events(QStringLiteral("message")).size(), 0);
}

}  // namespace
