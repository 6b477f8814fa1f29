#pragma once

#include "cms/members/link/bank_link_channel.h"
#include "platform/ini/ini_file.h"
#include "tests/cms/members/cms_member_fixture.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/qstring_printing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <memory>
#include <ostream>

// A CMS data folder whose program folder holds the bank link's server
// certificate (XC3/cert.der), and a scripted bank-network peer
// (bank_link_peer.py) that SLUSER.INI [NH] points every service at.
class BankLinkTest : public CmsMemberFolderTest {
 protected:
  struct Frame {
    QByteArray header;
    QByteArray payload;
  };

  void SetUp() override {
    CmsMemberFolderTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("XC3")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(BANK_LINK_CERTS_DIR "/cert.der"), home() + QStringLiteral("XC3/cert.der")));
  }

  // Starts the peer with the dialogues of script (JSON, see the peer), its
  // TLS under the certificate named ("peer" matches cert.der, "other" does
  // not), and points the three services at it.
  void startPeer(const QByteArray& script, const char* certificate = "peer") {
    m_peer.reset();
    QFile::remove(recordFile());
    QFile file(root() + QStringLiteral("/script.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    const QString certs = QStringLiteral(BANK_LINK_CERTS_DIR "/");
    m_peer = std::make_unique<LoopbackPeer>(
        QStringLiteral(PEERS_DIR "/bank_link_peer.py"),
        QStringList{certs + QString::fromLatin1(certificate) + QStringLiteral(".crt"),
                    certs + QString::fromLatin1(certificate) + QStringLiteral(".key"), recordFile(), file.fileName()});
    ASSERT_NE(m_peer->port(), 0);
    const QString port = QString::number(m_peer->port());
    setNh({{"CmsHost", QStringLiteral("127.0.0.1")}, {"CardHost", QStringLiteral("127.0.0.1")},
           {"CmsPort", port}, {"VirtPort", port}, {"CardPort", port}});
  }

  void setNh(const QList<std::pair<const char*, QString>>& values) {
    QList<ini::Assignment> assignments;
    for (const auto& [key, value] : values) assignments.append({QStringLiteral("NH"), QString::fromLatin1(key), value});
    QDir().mkpath(home() + QStringLiteral("LOG"));
    ini::writeValues(home() + QStringLiteral("LOG/SLUSER.INI"), assignments);
  }

  // The frames the peer received on connection conn (from 1), once that
  // connection has ended; the key-exchange frame comes first.
  QList<Frame> frames(int conn) {
    QList<Frame> received;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
      bool ended = false;
      received = framesSoFar(conn, &ended);
      if (ended) return received;
      QThread::msleep(20);
    }
    ADD_FAILURE() << "connection " << conn << " did not end";
    return received;
  }

  // The frames the peer has received on connection conn so far; ended, when
  // given, tells whether the connection has ended.
  QList<Frame> framesSoFar(int conn, bool* ended = nullptr) {
    QList<Frame> received;
    QFile file(recordFile());
    if (!file.open(QIODevice::ReadOnly)) return received;
    for (const QByteArray& line : file.readAll().split('\n')) {
      const QJsonObject entry = QJsonDocument::fromJson(line).object();
      if (entry[u"conn"].toInt() != conn) continue;
      if (ended && (entry.contains(u"closed") || entry.contains(u"handshake"))) *ended = true;
      if (entry.contains(u"header"))
        received.append({QByteArray::fromHex(entry[u"header"].toString().toLatin1()),
                         QByteArray::fromHex(entry[u"payload"].toString().toLatin1())});
    }
    return received;
  }

  // Whether the peer saw connection conn fail its TLS handshake.
  bool handshakeFailed(int conn) {
    frames(conn);
    QFile file(recordFile());
    return file.open(QIODevice::ReadOnly) &&
           file.readAll().contains(QStringLiteral("{\"conn\": %1, \"handshake\": \"failed\"}").arg(conn).toLatin1());
  }

  // Collects the channel's messages.
  BankLinkNotifier notifier() {
    return [this](const QString& text) { messages.append(text); };
  }

  QString recordFile() const { return root() + QStringLiteral("/record.jsonl"); }

  QStringList messages;

 private:
  std::unique_ptr<LoopbackPeer> m_peer;
};
