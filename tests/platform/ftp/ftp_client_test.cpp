#include "platform/net/ftp_client.h"

#include "tests/support/failure_kind.h"
#include "tests/support/loopback_peer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPeer = QStringLiteral(FTP_PEERS_DIR "/ftp_peer.py");

class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(m_dir.filePath(QStringLiteral("server")));
    QFile file(local());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4000; ++i) file.write(QByteArray::number(i) + '\n');
  }

  QString local() const { return m_dir.filePath(QStringLiteral("archive.zip")); }
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString served(const QString& path) const { return m_dir.filePath(QStringLiteral("server") + path); }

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
  EXPECT_EQ(net::ftpUpload(plain, local(), {}, QStringLiteral("pn240305101010123")), -1);
  EXPECT_EQ(bytesOf(served(QStringLiteral("/pn240305101010123"))), bytesOf(local()));
}

TEST_F(FtpClientTest, ReportsWhatTheServerHoldsAfterABrokenTransfer) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"),
                              QStringLiteral("mint7261"), QStringLiteral("--truncate")});
  ASSERT_GT(server.port(), 0);
  EXPECT_EQ(net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/2024-03-03"), QStringLiteral("a.zip")),
            QFileInfo(local()).size() / 2);
}

TEST_F(FtpClientTest, FailsWithoutLeakingThePassword) {
  LoopbackPeer server(kPeer, {m_dir.filePath(QStringLiteral("server")), QStringLiteral("user"), QStringLiteral("other")});
  ASSERT_GT(server.port(), 0);
  try {
    net::ftpUpload(account(server.port()), local(), QStringLiteral("/WEB-BACK/x"), QStringLiteral("a.zip"));
    ADD_FAILURE() << "login with a wrong password succeeded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::IoError);
    EXPECT_FALSE(failure.text().contains(QStringLiteral("mint7261")));
  }

  const int port = 1;  // a privileged port no test server listens on
  EXPECT_EQ(failureOf([&] { net::ftpUpload(account(port), local(), QStringLiteral("/W"), QStringLiteral("a.zip")); }),
            Failure::Kind::IoError);
  EXPECT_EQ(failureOf([&] {
              net::ftpUpload(account(server.port()), m_dir.filePath(QStringLiteral("none.zip")), QStringLiteral("/W"),
                             QStringLiteral("a.zip"));
            }),
            Failure::Kind::IoError);
  EXPECT_FALSE(QFile::exists(served(QStringLiteral("/WEB-BACK/x/a.zip"))));
}

}  // namespace
