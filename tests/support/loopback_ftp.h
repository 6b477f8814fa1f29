#pragma once

#include "tests/support/loopback_peer.h"
#include "tests/support/outside_address.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// The FTP peer (tests/platform/ftp/ftp_peer.py, python3-pyftpdlib) for the
// length of a test: it serves the folder served() for one user, with or
// without explicit TLS, and logs what the clients did. The target that uses
// it defines FTP_PEER and links Qt6::Network.
class LoopbackFtp {
 public:
  struct Options {
    bool tls = false;
    QString certificate = QStringLiteral("good");  // "expired", "wrong-host"
    // Listen on an address of this PC that is not a loopback one, so that
    // the clients treat the server as one across the network.
    bool outside = false;
  };

  // The first IPv4 address of this PC that is not a loopback one; empty
  // when it has none.
  static QString outsideAddress() { return ::outsideAddress(); }

  LoopbackFtp(const QString& user, const QString& password, const Options& options)
      : m_host(options.outside ? outsideAddress() : QStringLiteral("127.0.0.1")) {
    QDir().mkpath(served());
    QStringList arguments{served(), user, password, QStringLiteral("--bind"), m_host, QStringLiteral("--log"),
                          m_folder.filePath(QStringLiteral("events.jsonl"))};
    if (options.tls)
      arguments << QStringLiteral("--tls") << m_folder.path() << QStringLiteral("--certificate") << options.certificate;
    if (!m_host.isEmpty()) m_peer = std::make_unique<LoopbackPeer>(QStringLiteral(FTP_PEER), arguments);
  }

  // 0 when the server did not start (or this PC has no outside address).
  int port() const { return m_peer ? m_peer->port() : 0; }
  const QString& host() const { return m_host; }
  QString caFile() const { return m_folder.filePath(QStringLiteral("ca.pem")); }
  QString served() const { return m_folder.filePath(QStringLiteral("served")); }

  // The events of one kind ("connect", "user", "login", "stored"), oldest first.
  QList<QJsonObject> events(const QString& kind) const {
    QList<QJsonObject> found;
    QFile log(m_folder.filePath(QStringLiteral("events.jsonl")));
    if (!log.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : log.readAll().split('\n')) {
      const QJsonObject event = QJsonDocument::fromJson(line).object();
      if (event.value(QStringLiteral("event")).toString() == kind) found.append(event);
    }
    return found;
  }

 private:
  QTemporaryDir m_folder;
  QString m_host;
  std::unique_ptr<LoopbackPeer> m_peer;
};
