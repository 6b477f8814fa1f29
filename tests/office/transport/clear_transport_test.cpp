// Every client that sends a password or office data, against servers that
// offer no TLS, with no proxy and with each proxy variable a desktop sets
// for the programs it starts (http_proxy, ftp_proxy, all_proxy with a user
// and password, all_proxy beside a no_proxy of networks in CIDR form, naming
// a recording proxy on loopback):
// - a server across the network is refused before anything of the account
//   or the office's data reaches it, with a message naming the setting to
//   mend or what the server lacks (the maker's notices and the carrier
//   bridge say nothing); the posts over HTTP and the bridge do not even
//   connect; a proxy sees at most a tunnel's CONNECT and what went through
//   it, never a request handed to it, never a secret, and no message shows
//   the proxy's own password;
// - a server of the office's own network (10/8, 172.16/12, 192.168/16) is
//   reached straight, never through the proxy; the same clients reach a
//   server elsewhere (public addresses and a name) by the proxy's tunnel,
//   unless no_proxy names its network;
// - a server on this PC itself gets the post or the mail straight, never
//   through the proxy.
// The servers are loopback servers the clients reach under those names
// (straight through net::LoopbackRoutes, through the proxy by its tunnel,
// which leads every CONNECT to loopback), so nothing depends on this PC's
// own addresses. That the same clients go over TLS where the server offers
// it is the FTP, SMTP and HTTP clients' own tests'. The bank link is TLS by
// construction, pinned to its certificate (bank_link_channel_test.cpp).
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
#include "platform/net/loopback_routes.h"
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
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

const QString kSecret = QStringLiteral("secret-4711");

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

// The lines a peer logged as JSON, of one event kind (all when empty).
QList<QJsonObject> loggedEvents(const QString& log, const QString& kind = {}) {
  QList<QJsonObject> events;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return events;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QJsonObject event = QJsonDocument::fromJson(line).object();
    if (!event.isEmpty() && (kind.isEmpty() || event.value(QStringLiteral("event")).toString() == kind))
      events.append(event);
  }
  return events;
}

class ClearTransportTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Whatever the machine running the tests sets, each column sets its own.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY",
                             "smtp_proxy", "SMTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
      qunsetenv(name);
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("LOG")));
    writeFile(local(), QStringLiteral("the office's data"));
  }
  QString local() const { return root() + QStringLiteral("/upload.bin"); }
};

TEST_F(ClearTransportTest, NoClientSendsItsAccountOrTheOfficesDataInClearOrThroughAProxyAndThisPcStaysOffIt) {
  const LoopbackFtp server(QStringLiteral("office"), kSecret, {false, {}, false});
  const LoopbackSmtp mailServer({QStringLiteral("--no-starttls")});
  const QString proxyLog = root() + QStringLiteral("/proxy.jsonl");
  const LoopbackPeer proxy(QStringLiteral(PROXY_PEER), {proxyLog});
  const QString postLog = root() + QStringLiteral("/posts.jsonl");
  QFile replies(root() + QStringLiteral("/replies.json"));
  ASSERT_TRUE(replies.open(QIODevice::WriteOnly));
  replies.write(QJsonDocument(QJsonObject{{QStringLiteral("/call/csprogram/csBak.asp"), QStringLiteral("9|접수|0")}})
                    .toJson());
  replies.close();
  const LoopbackPeer postHost(QStringLiteral(FORM_POST_PEER), {postLog, root() + QStringLiteral("/replies.json")});
  ASSERT_GT(server.port(), 0);
  ASSERT_GT(mailServer.port(), 0);
  ASSERT_GT(proxy.port(), 0);
  ASSERT_GT(postHost.port(), 0);
  const QString port = QString::number(server.port());
  const QString proxyAddress = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
  const QString proxyPassword = QStringLiteral("proxy-pw-0815");

  // The columns: the environment each sets, and the variable a refusal names.
  struct Column {
    QString name;
    QList<std::pair<const char*, QString>> environment;
    QString variable;
  };
  const QString withAccount = QStringLiteral("all_proxy with a user and password");
  const QString withCidr = QStringLiteral("all_proxy, no_proxy in CIDR form");
  const QString accountProxy = QStringLiteral("http://office:%1@127.0.0.1:%2").arg(proxyPassword).arg(proxy.port());
  const QList<Column> columns = {
      {QStringLiteral("no proxy"), {}, {}},
      {QStringLiteral("http_proxy"), {{"http_proxy", proxyAddress}}, QStringLiteral("http_proxy")},
      {QStringLiteral("ftp_proxy"), {{"ftp_proxy", proxyAddress}}, QStringLiteral("ftp_proxy")},
      {withAccount, {{"all_proxy", accountProxy}}, QStringLiteral("all_proxy")},
      {withCidr, {{"all_proxy", proxyAddress}, {"no_proxy", QStringLiteral("192.0.2.0/24 203.0.113.0/24")}},
       QStringLiteral("all_proxy")},
  };

  // A server of the clients that connect, and the columns that take them
  // to it through the proxy.
  struct Server {
    QString host;
    QStringList proxiedBy;
  };
  struct Servers {
    const char* where;
    Server webBackup, statement, picture, mail;
  };
  const QStringList ftpProxies{QStringLiteral("ftp_proxy"), withAccount};
  const Servers inTheOffice{"in the office",
                            {QStringLiteral("10.20.30.40"), {}},
                            {QStringLiteral("172.31.200.1"), {}},
                            {QStringLiteral("192.168.7.8"), {}},
                            {QStringLiteral("172.16.5.6"), {}}};
  const Servers elsewhere{"elsewhere",
                          {QStringLiteral("203.0.113.40"), ftpProxies},
                          {QStringLiteral("statement.example.kr"), ftpProxies + QStringList{withCidr}},
                          {QStringLiteral("203.0.113.8"), ftpProxies},
                          {QStringLiteral("198.51.100.6"), {withAccount, withCidr}}};
  const QString siteHost = QStringLiteral("192.168.0.10");
  const QString plainSite = QStringLiteral("http://%1:%2").arg(siteHost, port);
  QStringList routed{siteHost};
  for (const Servers& at : {inTheOffice, elsewhere})
    routed << at.webBackup.host << at.statement.host << at.picture.host << at.mail.host;
  const net::LoopbackRoutes routes(routed);
  SecretStore secrets(perPcSettingsFolder());

  const auto mailTo = [&](const QString& host, const QString& user) {
    const MailAccount account{host, QString::number(mailServer.port()), user, kSecret,
                              QStringLiteral("office@example.kr")};
    try {
      sendMailTo(account, {}, QStringLiteral("구직자 명단"), QStringLiteral("the office's data"),
                 {1, QStringLiteral("company@example.kr"), QStringLiteral("회사")});
    } catch (const Failure& failure) {
      return failure.text();
    }
    return QStringLiteral("sent");
  };
  const auto ftpConnects = [&] { return server.events(QStringLiteral("connect")).size(); };
  const auto mailConnects = [&] { return mailServer.events(QStringLiteral("connect")).size(); };
  const auto mails = [&] { return mailServer.events(QStringLiteral("message")).size(); };
  const auto posts = [&] { return loggedEvents(postLog).size(); };

  enum class Reach {
    Nowhere,     // refused before any connection
    AsksForTls,  // connects (straight or by a tunnel) and goes no further than asking for TLS
    Delivered,   // a server on this PC gets it, straight
  };
  struct Row {
    std::string client;
    QString host;                       // where it sends
    std::function<QString()> run;       // what the user is told
    QString names;                      // the setting or the missing protection the message names
    Reach reach;
    std::function<qsizetype()> served;  // what its server counts of it
    QStringList proxiedBy;              // the columns that take it through the proxy
    bool proxyRefused = false;          // through a proxy it refuses at once, naming the variable
  };
  // The clients that connect to a server across the network.
  const auto connectingTo = [&](const Servers& at) -> QList<Row> {
    const QString where = QStringLiteral(" (%1)").arg(QLatin1String(at.where));
    return {
      {"web backup" + where.toStdString(), at.webBackup.host,
       [&, host = at.webBackup.host] {
         secrets.setValue(kWebBackupHostKey, host);
         secrets.setValue(kWebBackupPortKey, port);
         secrets.setValue(kWebBackupUserKey, QStringLiteral("office"));
         secrets.setValue(kWebBackupPasswordKey, kSecret);
         SilentView view;
         const QString reply = TFormSLBackDone(view).UploadWebBackup(QStringLiteral("A1.zip"), local(),
                                                                     QDateTime::currentDateTime());
         EXPECT_TRUE(reply.startsWith(QStringLiteral("0 "))) << reply.toStdString();
         return reply;
       },
       QStringLiteral("비밀정보 WebBackupHost"), Reach::AsksForTls, ftpConnects, at.webBackup.proxiedBy},
      {"e-tax statement" + where.toStdString(), at.statement.host,
       [&, host = at.statement.host] {
         ini::writeValues(etaxSettingsFile(home()), {{"ETAX", "FTPHOST", host}, {"ETAX", "FTPPORT", port},
                                                     {"ETAX", "ID", "office"}, {"ETAX", "PW", kSecret}});
         EtaxLink link(home(), perPcSettingsFolder());
         link.LoadEtaxSettings(home());
         QDir().mkpath(QFileInfo(link.statementFile(QStringLiteral("K1"))).path());
         QFile::remove(link.statementFile(QStringLiteral("K1")));
         EXPECT_TRUE(QFile::copy(local(), link.statementFile(QStringLiteral("K1"))));
         return link.UploadStatement(QStringLiteral("K1"));
       },
       QStringLiteral("SLETAX.INI [ETAX] FTPHOST"), Reach::AsksForTls, ftpConnects, at.statement.proxiedBy},
      {"SMS picture (active mode)" + where.toStdString(), at.picture.host,
       [&, host = at.picture.host] {
         QString problem;
         EXPECT_FALSE(msoftUploadPicture(QStringLiteral("https://") + host,
                                         {server.port(), QStringLiteral("office"), kSecret}, local(),
                                         QStringLiteral("test.jpg"), problem));
         return problem;
       },
       QStringLiteral("SLUSER.INI [SMS] MSoftSite"), Reach::AsksForTls, ftpConnects, at.picture.proxiedBy, true},
      {"mail with a login" + where.toStdString(), at.mail.host,
       [&, host = at.mail.host] { return mailTo(host, QStringLiteral("office")); },
       QStringLiteral("STARTTLS)을 지원하지 않아 로그인하지 않았습니다"), Reach::AsksForTls, mailConnects,
       at.mail.proxiedBy},
      {"mail without a login" + where.toStdString(), at.mail.host, [&, host = at.mail.host] { return mailTo(host, QString()); },
       QStringLiteral("STARTTLS)을 지원하지 않아 메일을 보내지 않았습니다"), Reach::AsksForTls, mailConnects,
       at.mail.proxiedBy},
    };
  };
  const QList<Row> rows = connectingTo(inTheOffice) + connectingTo(elsewhere) + QList<Row>{
      {"backup report", siteHost,
       [&] {
         secrets.setValue(kBackupReportSiteKey, plainSite);
         const QString reply = sendBackupReport(backupReportSite(), {QStringLiteral("A1"), {}, {}, {}, {}, {}, 12});
         EXPECT_EQ(backupReplyCode(reply), -21);
         return reply;
       },
       QStringLiteral("비밀정보 BackupReportSite"), Reach::Nowhere, ftpConnects},
      {"callmark usage notice", siteHost,
       [&] {
         secrets.setValue(kBackupReportSiteKey, plainSite);
         SendKtLineNotice({QStringLiteral("0212345678")});  // the maker's: nothing to tell the user
         return QString();
       },
       QString(), Reach::Nowhere, ftpConnects},
      {"e-tax service address", siteHost, [&] { return etaxServiceRefusal(plainSite + u'/'); },
       QStringLiteral("SLETAX.INI의 SERVICE"), Reach::Nowhere, ftpConnects},
      {"e-tax service call", siteHost,
       [&] {
         try {
           const QList<SoapArgument> corpNum{QStringLiteral("1234567890")};
           EtaxService(plainSite + u'/', QStringLiteral("key")).callCode(QStringLiteral("GetBalanceCostAmount"), corpNum);
         } catch (const Failure& failure) {
           return failure.text();
         }
         return QStringLiteral("called");
       },
       QStringLiteral("SLETAX.INI의 SERVICE"), Reach::Nowhere, ftpConnects},
      {"SMS provider site", siteHost,
       [&] {
         const SmsSettings sms;
         sms.setSite(SmsSite::MSoft, plainSite);
         EXPECT_EQ(sms.site(SmsSite::MSoft), QString());  // no request has an address to go to
         return sms.siteRefusal(SmsSite::MSoft);
       },
       QStringLiteral("MSoftSite=https://"), Reach::Nowhere, ftpConnects},
      {"carrier bridge (KT and LG U+ logins)", siteHost,
       [&] {
         CarrierBridge bridge(siteHost + u':' + port, std::chrono::seconds(2));
         EXPECT_EQ(bridge.call(QStringLiteral("LOGIN"), {"1", "key", "office", kSecret}), std::nullopt);
         return QString();
       },
       QString(), Reach::Nowhere, ftpConnects},
      {"cash-receipt approval (TLS, straight)", QStringLiteral("127.0.0.1"),
       [&] {
         const auto library = vendor::newCashApprovalLibrary(QString());
         library->SetServerA(QStringLiteral("127.0.0.1"), server.port());
         library->SetBussinessCode(QStringLiteral("1234567890"));
         QByteArray reply;
         EXPECT_EQ(library->CaAuthOpenRequestA(reply), vendor::kCashApprovalCipherError);
         return QStringLiteral("TLS");
       },
       QStringLiteral("TLS"), Reach::AsksForTls, ftpConnects},
      {"backup report to this PC", QStringLiteral("127.0.0.1"),
       [&] {
         secrets.setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:%1").arg(postHost.port()));
         return sendBackupReport(backupReportSite(), {QStringLiteral("A1"), {}, {}, {}, {}, {}, 12});
       },
       QStringLiteral("9|접수"), Reach::Delivered, posts},
      {"mail to this PC without a login", QStringLiteral("127.0.0.1"),
       [&] { return mailTo(QStringLiteral("127.0.0.1"), QString()); }, QStringLiteral("sent"), Reach::Delivered, mails},
  };

  for (const Column& column : columns) {
    for (const auto& [name, value] : column.environment) qputenv(name, value.toLatin1());
    for (const Row& row : rows) {
      SCOPED_TRACE(row.client + " / " + column.name.toStdString());
      const bool throughProxy = row.proxiedBy.contains(column.name);
      const bool refusedAtOnce = throughProxy && row.proxyRefused;
      const qsizetype servedBefore = row.served();
      const qsizetype proxiedBefore = loggedEvents(proxyLog).size();
      const QString told = row.run();
      EXPECT_TRUE(told.contains(refusedAtOnce ? QStringLiteral("환경변수 ") + column.variable : row.names))
          << told.toStdString();
      EXPECT_FALSE(told.contains(kSecret)) << told.toStdString();
      EXPECT_FALSE(told.contains(proxyPassword)) << told.toStdString();
      const bool reaches = row.reach != Reach::Nowhere && !refusedAtOnce;
      EXPECT_EQ(row.served() > servedBefore, reaches);
      // Through the proxy only by its tunnel, to the server named; past it
      // nothing at all.
      const QList<QJsonObject> proxied = loggedEvents(proxyLog).mid(proxiedBefore);
      if (reaches && throughProxy) {
        ASSERT_FALSE(proxied.isEmpty());
        EXPECT_EQ(proxied.first().value(QStringLiteral("event")).toString(), QStringLiteral("connect"));
        EXPECT_TRUE(proxied.first().value(QStringLiteral("target")).toString().startsWith(row.host + u':'));
      } else {
        EXPECT_TRUE(proxied.isEmpty()) << QJsonDocument(proxied.value(0)).toJson().toStdString();
      }
    }
    for (const auto& [name, value] : column.environment) qunsetenv(name);
  }
  // The clients that connected went no further than asking for TLS: no
  // request was handed to the proxy, no secret passed it.
  EXPECT_TRUE(loggedEvents(proxyLog, QStringLiteral("request")).isEmpty());
  EXPECT_FALSE(bytesOf(proxyLog).contains(kSecret.toUtf8()));
  EXPECT_GT(loggedEvents(proxyLog, QStringLiteral("connect")).size(), 0);
  EXPECT_EQ(server.events(QStringLiteral("user")).size(), 0);
  EXPECT_TRUE(QDir(server.served()).isEmpty());
  EXPECT_EQ(mailServer.events(QStringLiteral("auth")).size(), 0);
  EXPECT_EQ(mailServer.events(QStringLiteral("message")).size(), columns.size());  // this PC's, once a column
}

}  // namespace
