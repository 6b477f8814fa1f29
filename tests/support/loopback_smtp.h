#pragma once

#include "tests/support/loopback_peer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>

#include <memory>

// The loopback SMTP peer (peers/smtp_peer.py, python3-aiosmtpd) for the
// length of a test, with a certificate authority of its own made at start:
// the port it listens on, the authority's file for the client's options and
// what the clients did there. The target that uses it defines SMTP_PEER.
class LoopbackSmtp {
 public:
  // arguments: the peer's options ("--user", "kim", "--no-starttls" ...).
  explicit LoopbackSmtp(const QStringList& arguments = {})
      : m_peer(std::make_unique<LoopbackPeer>(QStringLiteral(SMTP_PEER), QStringList{m_folder.path()} + arguments)) {}

  int port() const { return m_peer->port(); }
  QString caFile() const { return m_folder.filePath(QStringLiteral("ca.pem")); }

  // Every event so far ("connect", "starttls", "auth", "rcpt", "message"),
  // oldest first.
  QList<QJsonObject> events() const {
    QList<QJsonObject> events;
    QFile log(m_folder.filePath(QStringLiteral("events.jsonl")));
    if (!log.open(QIODevice::ReadOnly)) return events;
    for (const QByteArray& line : log.readAll().split('\n'))
      if (!line.isEmpty()) events.append(QJsonDocument::fromJson(line).object());
    return events;
  }
  // The events of one kind.
  QList<QJsonObject> events(const QString& kind) const {
    QList<QJsonObject> found;
    for (const QJsonObject& event : events())
      if (event.value(QStringLiteral("event")).toString() == kind) found.append(event);
    return found;
  }

 private:
  QTemporaryDir m_folder;
  std::unique_ptr<LoopbackPeer> m_peer;
};
