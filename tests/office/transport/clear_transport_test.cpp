// Every client that sends a password or office data, against a server that
// offers no TLS and stands across the network (an address of this PC that
// is not a loopback one): each refuses before anything of the account or
// the office's data reaches the server, and says which setting to mend.
// That the same clients go over TLS where the server offers it is the FTP,
// SMTP and HTTP clients' own tests' (mail with a login refuses a server
// without STARTTLS even on this PC).
#include "messaging/sms/msoft/msoft_requests.h"
#include "messaging/sms/settings/sms_settings.h"
#include "office/backup/backup_run.h"
#include "office/backup/backup_settings.h"
#include "foundation/settings/settings.h"
#include "platform/ini/ini_file.h"
#include "platform/secret/secret_store.h"
#include "platform/vendor/cash_approval_library.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_settings.h"
#include "tests/support/loopback_ftp.h"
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
  SecretStore secrets(perPcSettingsFolder());

  struct Row {
    const char* client;
    std::function<QString()> run;  // what the user is told
    QString names;                 // the setting the message names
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
       QStringLiteral("비밀정보 WebBackupHost")},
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
       QStringLiteral("SLETAX.INI [ETAX] FTPHOST")},
      {"SMS picture",
       [&] {
         QString problem;
         EXPECT_FALSE(msoftUploadPicture(QStringLiteral("https://") + host,
                                         {server.port(), QStringLiteral("office"), QStringLiteral("secret-4711")},
                                         local(), QStringLiteral("test.jpg"), problem));
         return problem;
       },
       QStringLiteral("SLUSER.INI [SMS] MSoftSite")},
      {"SMS provider site",
       [&] {
         const SmsSettings sms;
         sms.setSite(SmsSite::MSoft, QStringLiteral("http://%1:%2").arg(host, port));
         EXPECT_EQ(sms.site(SmsSite::MSoft), QString());  // no request has an address to go to
         return sms.siteRefusal(SmsSite::MSoft);
       },
       QStringLiteral("MSoftSite=https://")},
      {"e-tax service", [&] { return etaxServiceRefusal(QStringLiteral("http://%1:%2/").arg(host, port)); },
       QStringLiteral("SLETAX.INI의 SERVICE")},
      {"cash-receipt approval",
       [&] {
         const auto library = vendor::newCashApprovalLibrary(QString());
         library->SetServerA(host, server.port());
         library->SetBussinessCode(QStringLiteral("1234567890"));
         QByteArray reply;
         EXPECT_EQ(library->CaAuthOpenRequestA(reply), vendor::kCashApprovalCipherError);
         return QStringLiteral("TLS");
       },
       QStringLiteral("TLS")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.client);
    const QString told = row.run();
    EXPECT_TRUE(told.contains(row.names)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("secret-4711"))) << told.toStdString();
  }
  // The clients that connected went no further than asking for TLS.
  EXPECT_GE(server.events(QStringLiteral("connect")).size(), 4);
  EXPECT_EQ(server.events(QStringLiteral("user")).size(), 0);
  EXPECT_TRUE(QDir(server.served()).isEmpty());
}

}  // namespace
