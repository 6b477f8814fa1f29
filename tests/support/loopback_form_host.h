#pragma once

#include "tests/support/loopback_peer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A web host taking form posts on 127.0.0.1 for one test (an SMS provider,
// the maker's report pages; peers/form_post_peer.py, named by
// FORM_POST_PEER): it records every POST and answers from a script of
// replies per path, which the test may change between requests. Stopped by
// the destructor or by stop(). A host made with tls speaks HTTPS under an
// authority of its own, which no client trusts.
class LoopbackFormHost {
 public:
  struct Request {
    QString path;
    QMap<QString, QString> headers;  // names in lower case
    QByteArray body;

    // The body's pairs, in order, their values as sent (still encoded).
    QList<QPair<QByteArray, QByteArray>> pairs() const {
      QList<QPair<QByteArray, QByteArray>> result;
      for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        result.append({pair.left(equals), pair.mid(equals + 1)});
      }
      return result;
    }
    QList<QByteArray> keys() const {
      QList<QByteArray> names;
      for (const auto& pair : pairs()) names << pair.first;
      return names;
    }
    QByteArray value(const QByteArray& key) const {
      for (const auto& pair : pairs())
        if (pair.first == key) return pair.second;
      return {};
    }
  };

  explicit LoopbackFormHost(const QJsonObject& replies = {}, bool tls = false) : m_tls(tls) {
    setReplies(replies);
    QStringList arguments{logPath(), scriptPath()};
    if (tls) arguments << QStringLiteral("--tls") << m_folder.path();
    m_peer = std::make_unique<LoopbackPeer>(QStringLiteral(FORM_POST_PEER), arguments);
    m_port = m_peer->port();
    EXPECT_GT(m_port, 0);
  }

  // Replaces the script: path -> reply, or path -> [replies in turn].
  void setReplies(const QJsonObject& replies) {
    QFile script(scriptPath());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QJsonDocument(replies).toJson());
  }

  // "http://127.0.0.1:port" ("https://" with TLS), as the settings name a
  // site. The address stays after stop(): a site where nothing answers.
  QString site() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_port); }

  // Every request so far, oldest first.
  QList<Request> requests() const {
    QList<Request> all;
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly)) return all;
    for (const QByteArray& line : log.readAll().split('\n')) {
      if (line.isEmpty()) continue;
      const QJsonObject object = QJsonDocument::fromJson(line).object();
      Request request;
      request.path = object[QStringLiteral("path")].toString();
      const QJsonObject headers = object[QStringLiteral("headers")].toObject();
      for (auto it = headers.begin(); it != headers.end(); ++it) request.headers.insert(it.key(), it.value().toString());
      request.body = object[QStringLiteral("body")].toString().toLatin1();
      all.append(request);
    }
    return all;
  }
  QStringList paths() const {
    QStringList names;
    for (const Request& request : requests()) names << request.path;
    return names;
  }
  void forget() { QFile::remove(logPath()); }

  void stop() { m_peer.reset(); }

 private:
  QString logPath() const { return m_folder.filePath(QStringLiteral("requests.log")); }
  QString scriptPath() const { return m_folder.filePath(QStringLiteral("replies.json")); }

  QTemporaryDir m_folder;
  bool m_tls = false;
  std::unique_ptr<LoopbackPeer> m_peer;
  int m_port = 0;
};
