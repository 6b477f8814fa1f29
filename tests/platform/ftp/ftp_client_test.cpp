/*
 * Checks FTP uploads against small servers started on this machine. LoopbackPeer runs a script
 * whose options make it refuse passive mode or keep part of a file, and LoopbackFtp adds TLS with
 * chosen certificates. A test starts a server, builds an account for its port, calls ftpUpload()
 * and compares the server's folder with the local file. The return value is the size the server
 * reports, so an upload that ends without a failure may still be incomplete.
 */
#include "platform/net/ftp_client.h"

#include "tests/support/failure_kind.h"
#include "tests/support/loopback_ftp.h"
#include "tests/support/loopback_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPeer = QStringLiteral(FTP_PEERS_DIR "/ftp_peer.py");

// Fixture with one temporary folder that holds both the local file and the folder the server
// serves, so a test can read what was stored straight from disk.
class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(m_dir.filePath(QStringLiteral("server")));
    QFile file(local());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The numbers 0 to 3999, one a line: 20 + 270 + 3600 + 15000 = 18890 bytes. The lines differ,
    // so lost or reordered parts would show.
    for (int i = 0; i < 4000; ++i) file.write(QByteArray::number(i) + '\n');
  }

  QString local() const { return m_dir.filePath(QStringLiteral("archive.zip")); }
  // A missing file gives an empty array, which cannot equal the local file, as that has content.
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The path is the server's own and starts with a slash, so it is appended as it is.
  QString served(const QString& path) const { return m_dir.filePath(QStringLiteral("server") + path); }

  // The rest keeps its defaults: passive transfers, and asking for the stored size afterwards.
  // Tests change these on their copy.
  net::FtpAccount account(int port) const {
    return {QStringLiteral("127.0.0.1"), port, QStringLiteral("user"), QStringLiteral("mint7261"),
            std::chrono::milliseconds(5000)};
  }

  QTemporaryDir m_dir;
};

TEST_F(FtpClientTest, StoresTheFileInANewFolderAndReportsTheHeldSize) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"), QStringLiteral("mint7261")});
  ASSERT_GT(server.port(), 0);
  const qint64 size = QFileInfo(local()).size();
  // Neither WEB-BACK nor the dated folder exists yet, so the upload has to create both levels.
  EXPECT_EQ(net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/2024-03-03"),
                           QStringLiteral("A1-24-03-03-0905-000012.zip")),
            size);
  QFile stored(served(QStringLiteral("/WEB-BACK/2024-03-03/A1-24-03-03-0905-000012.zip")));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  QFile original(local());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), original.readAll());

  // A second upload into the existing folder overwrites.
  EXPECT_EQ(net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/2024-03-03"),
                           QStringLiteral("A1-24-03-03-0905-000012.zip")),
            size);
}

TEST_F(FtpClientTest, StoresIntoTheLoginFolderInActiveMode) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"),
                              QStringLiteral("mint7261"), QStringLiteral("--active-only")});
  ASSERT_GT(server.port(), 0);
  // The passive client cannot transfer where only active mode is served.
  EXPECT_EQ(failureOf([&] { net::ftpUpload(account(server.port()), local(), {}, QStringLiteral("a.zip")); }),
            Failure::Kind::IoError);
  net::FtpAccount active = account(server.port());
  active.passive = false;
  EXPECT_EQ(net::ftpUpload(active, local(), {}, QStringLiteral("test130507090533.JPG")), QFileInfo(local()).size());
  EXPECT_EQ(bytesOf(served(QStringLiteral("/test130507090533.JPG"))), bytesOf(local()));
}

TEST_F(FtpClientTest, APlainStoreDoesNotAskTheSize) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"), QStringLiteral("mint7261")});
  ASSERT_GT(server.port(), 0);
  net::FtpAccount plain = account(server.port());
  plain.askStoredSize = false;
  // -1 means that the size was not asked for, which keeps it apart from an empty file's 0. The
  // content is therefore compared on disk.
  EXPECT_EQ(net::ftpUpload(plain, local(), {}, QStringLiteral("pn240305101010123")), -1);
  EXPECT_EQ(bytesOf(served(QStringLiteral("/pn240305101010123"))), bytesOf(local()));
}

TEST_F(FtpClientTest, ReportsWhatTheServerHoldsAfterABrokenTransfer) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"),
                              QStringLiteral("mint7261"), QStringLiteral("--truncate")});
  ASSERT_GT(server.port(), 0);
  // The server keeps half, 18890 / 2 = 9445 bytes, and the call still returns normally. A caller
  // has to compare the result with the local size to notice the loss.
  EXPECT_EQ(net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/2024-03-03"), QStringLiteral("a.zip")),
            QFileInfo(local()).size() / 2);
}

TEST_F(FtpClientTest, FailsWithoutLeakingThePassword) {
  // The server expects another password than the one account() sends.
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"), QStringLiteral("other")});
  ASSERT_GT(server.port(), 0);
  try {
    net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/x"), QStringLiteral("a.zip"));
    ADD_FAILURE() << "login with a wrong password succeeded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
    // The failure text may be shown or logged, so the password must not be in it.
    EXPECT_FALSE(failure.text().contains(QStringLiteral("mint7261")));
  }

  const int port = 1;  // a privileged port no test server listens on
  EXPECT_EQ(failureOf([&] { net::ftpUpload(account(port), local(), QStringLiteral("/W"), QStringLiteral("a.zip")); }),
            Failure::Kind::IoError);
  // Here the local file is missing, which is an IoError just as a refused connection is.
  EXPECT_EQ(failureOf([&] {
              net::ftpUpload(account(server.port()), m_dir.filePath(QStringLiteral("none.zip")), QStringLiteral("/W"),
                             QStringLiteral("a.zip"));
            }),
            Failure::Kind::IoError);
  EXPECT_FALSE(QFile::exists(served(QStringLiteral("/WEB-BACK/x/a.zip"))));
}

// Across the network the account goes only inside TLS: to a server whose
// certificate holds, the login and the file are encrypted; a server without
// TLS, or whose certificate is untrusted, expired or another host's, gets
// nothing of the account, and the message says why. This PC itself gets TLS
// when it offers it (the plain transfers above are to this PC).
TEST_F(FtpClientTest, AcrossTheNetworkTheAccountGoesOnlyInsideTls) {
  const bool outside = !LoopbackFtp::outsideAddress().isEmpty();
  struct Case {
    const char* name;
    LoopbackFtp::Options server;
    bool trusted;
    QString says;  // empty: stored
  };
  // The options are whether TLS is offered, which certificate is used and whether the server is
  // reached from outside. The untrusted case has the same good certificate as the first; what
  // differs is that the client is not given the authority's file.
  const QList<Case> cases = {
      {"TLS", {true, QStringLiteral("good"), outside}, true, {}},
      {"this PC offering TLS", {true, QStringLiteral("good"), false}, true, {}},
      {"no TLS", {false, {}, outside}, true, QStringLiteral("TEST.INI [FTP] HOST에 암호화 연결(FTPS)을 받는 서버를")},
      {"untrusted", {true, QStringLiteral("good"), outside}, false, QStringLiteral("인증서를 신뢰할 수 없습니다")},
      {"expired", {true, QStringLiteral("expired"), outside}, true, QStringLiteral("유효기간이 지났습니다")},
      {"another host's", {true, QStringLiteral("wrong-host"), outside}, true,
       QStringLiteral("접속한 서버 주소의 것이 아닙니다")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server for each case, so its events and its folder start out empty.
    const LoopbackFtp server(QStringLiteral("user"), QStringLiteral("mint7261"), c.server);
    ASSERT_GT(server.port(), 0);
    // The new variable hides the method of the same name, hence this->.
    net::FtpAccount account = this->account(server.port());
    account.host = server.host();
    // The message for a server without TLS names this setting, to tell the user what to change.
    account.settingName = QStringLiteral("TEST.INI [FTP] HOST");
    if (c.trusted) account.caFile = server.caFile();
    if (c.says.isEmpty()) {
      EXPECT_EQ(net::ftpUpload(account, local(), QStringLiteral("/W"), QStringLiteral("a.zip")), QFileInfo(local()).size());
      const QList<QJsonObject> stored = server.events(QStringLiteral("stored"));
      ASSERT_EQ(stored.size(), 1);
      // Both marks on the stored file must be set, and the user name must have arrived securely
      // too: a login sent before TLS began would show in its event.
      EXPECT_TRUE(stored[0][QStringLiteral("secure")].toBool());
      EXPECT_TRUE(stored[0][QStringLiteral("protected")].toBool());
      EXPECT_TRUE(server.events(QStringLiteral("user"))[0][QStringLiteral("secure")].toBool());
      continue;
    }
    try {
      net::ftpUpload(account, local(), QStringLiteral("/W"), QStringLiteral("a.zip"));
      ADD_FAILURE() << "stored";
    } catch (const Failure& failure) {
      EXPECT_TRUE(failure.text().contains(c.says)) << failure.text().toStdString();
      EXPECT_FALSE(failure.text().contains(QStringLiteral("mint7261")));
    }
    // Not even the user name arrived, so the refusal came before the login and not at the
    // transfer.
    EXPECT_TRUE(server.events(QStringLiteral("user")).isEmpty());
    EXPECT_TRUE(QDir(server.served()).isEmpty());
  }
}

}  // namespace
