#pragma once

#include "platform/carrier/carrier_bridge.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// A carrier bridge played by the test: a QTcpServer on loopback in a thread
// of its own (the controls wait for their replies on the test's thread).
// It answers each operation from a script (by operation, or by operation
// and first argument; the replies of a list in turn, the last one kept), a
// plain "=" when nothing is scripted, records every operation, and sends
// events to every connection or to the one that logged in with a number.
class FakeCarrierBridge {
 public:
  FakeCarrierBridge() {
    m_server.moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        &m_server,
        [this] {
          m_server.listen(QHostAddress::LocalHost, 0);
          QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
        },
        Qt::BlockingQueuedConnection);
    EXPECT_TRUE(m_server.isListening());
    m_port = m_server.serverPort();
  }
  ~FakeCarrierBridge() {
    QMetaObject::invokeMethod(
        &m_server,
        [this] {
          dropConnections();
          m_server.close();
          m_server.moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
  }

  QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

  // The bridge goes away (every connection closed, nobody listening) and
  // comes back on the same port.
  void stop() {
    QMetaObject::invokeMethod(
        &m_server,
        [this] {
          dropConnections();
          m_server.close();
        },
        Qt::BlockingQueuedConnection);
  }
  bool resume() {
    bool listening = false;
    QMetaObject::invokeMethod(
        &m_server, [this, &listening] { listening = m_server.listen(QHostAddress::LocalHost, m_port); },
        Qt::BlockingQueuedConnection);
    return listening;
  }

  // The replies to operation (with firstArgument when given), in turn.
  void script(const QString& operation, const QList<QStringList>& replies, const QString& firstArgument = {}) {
    QMutexLocker lock(&m_mutex);
    m_script.insert(operation + u'\t' + firstArgument, replies);
  }

  // Every operation so far: its name, then its arguments.
  QList<QStringList> received() const {
    QMutexLocker lock(&m_mutex);
    return m_received;
  }
  QList<QStringList> received(const QString& operation) const {
    QList<QStringList> found;
    for (const QStringList& fields : received())
      if (fields.first() == operation) found << fields;
    return found;
  }
  // As a carrier that keeps one session per account, the newest: a LOGIN
  // answered 200 ends the sessions its account (the LOGIN's field at
  // accountField, its name being field 0) logged in with before, each
  // connection told by the event LOGIN with code.
  void endOlderSessions(int accountField, const QString& code) {
    QMutexLocker lock(&m_mutex);
    m_accountField = accountField;
    m_endedCode = code;
  }

  // As the carrier of one KT account: a LOGIN answered 200 makes its
  // connection the account's session and ends the one before (the event
  // LOGIN 301); a LOGOUT or a connection that closes ends its own. A call
  // rung (ring) comes to the session as the event CID, or, while there is
  // none, goes onto the account's missed list, which MISSEDCOUNT,
  // MISSEDLIST and MISSEDCONFIRM then answer; no text message is kept.
  // Connections are numbered from 1 in the order they came.
  void actAsAccount() {
    QMutexLocker lock(&m_mutex);
    m_account = true;
  }
  // Rings the call with the carrier's sequence at time ("YYYY-MM-DD
  // HH:MM:SS"): the connection it came to, 0 when it went onto the missed
  // list.
  int ring(const QString& caller, const QString& sequence, const QString& time) {
    int to = 0;
    QMetaObject::invokeMethod(
        &m_server, [&] { to = ringNow(caller, sequence, time); }, Qt::BlockingQueuedConnection);
    return to;
  }
  // Rings it as soon as the bridge has answered what it is at now.
  void ringNext(const QString& caller, const QString& sequence, const QString& time) {
    QMetaObject::invokeMethod(&m_server, [=, this] { ringNow(caller, sequence, time); }, Qt::QueuedConnection);
  }
  // The connection holding the account's session; 0: none.
  int session() const {
    QMutexLocker lock(&m_mutex);
    return m_session ? m_numbers.value(m_session) : 0;
  }
  // The sequences the missed list holds.
  QStringList missed() const {
    QMutexLocker lock(&m_mutex);
    QStringList sequences;
    for (const QStringList& call : m_missed) sequences << call[2];
    return sequences;
  }

  // Told of every operation as it comes, before it is answered (on the
  // bridge's thread).
  void onOperation(std::function<void(const QStringList& fields)> told) {
    QMutexLocker lock(&m_mutex);
    m_told = std::move(told);
  }

  void forget() {
    QMutexLocker lock(&m_mutex);
    m_received.clear();
  }

  // Sends bytes as they are, an LF after them, to every connection.
  void rawLine(const QByteArray& bytes) {
    QMetaObject::invokeMethod(
        &m_server,
        [this, bytes] {
          for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it) it.key()->write(bytes + '\n');
        },
        Qt::BlockingQueuedConnection);
  }

  // Sends the event (name, values) to the connections that logged in with
  // number, or to every connection.
  void event(const QStringList& fields, const QString& number = {}) {
    QMetaObject::invokeMethod(
        &m_server,
        [this, fields, number] {
          for (auto it = m_sockets.cbegin(); it != m_sockets.cend(); ++it)
            if (number.isEmpty() || it.value() == number) it.key()->write(bridgeLine(QStringList{"!"} + fields) + '\n');
        },
        Qt::BlockingQueuedConnection);
  }

 private:
  void accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
      m_sockets.insert(socket, QString());
      {
        QMutexLocker lock(&m_mutex);
        m_numbers.insert(socket, ++m_connections);
      }
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { endSession(socket); });
    }
  }
  void dropConnections() {
    {
      QMutexLocker lock(&m_mutex);
      m_session = nullptr;
      m_numbers.clear();
    }
    const QList<QTcpSocket*> sockets = m_sockets.keys();
    m_sockets.clear();
    m_accounts.clear();
    for (QTcpSocket* socket : sockets) {
      socket->disconnect();
      delete socket;
    }
  }
  void read(QTcpSocket* socket) {
    while (socket->canReadLine()) {
      QByteArray line = socket->readLine();
      line.chop(1);
      const QStringList fields = bridgeFields(line);
      if (fields.first() == u"LOGIN") m_sockets[socket] = fields.value(1);
      if (fields.first() == u"LOGOUT") endSession(socket);
      const QStringList reply = replyTo(fields);
      socket->write(bridgeLine(QStringList{"="} + reply) + '\n');
      if (fields.first() == u"LOGIN" && reply.value(0) == u"200") {
        endOlderSessionsOf(socket, fields);
        takeSession(socket);
      }
    }
  }
  void takeSession(QTcpSocket* socket) {
    QMutexLocker lock(&m_mutex);
    if (!m_account) return;
    if (m_session && m_session != socket)
      m_session->write(bridgeLine({QStringLiteral("!"), QStringLiteral("LOGIN"), QStringLiteral("301")}) + '\n');
    m_session = socket;
  }
  void endSession(QTcpSocket* socket) {
    QMutexLocker lock(&m_mutex);
    if (m_session == socket) m_session = nullptr;
  }
  int ringNow(const QString& caller, const QString& sequence, const QString& time) {
    QMutexLocker lock(&m_mutex);
    const QStringList call{caller, QStringLiteral("0212345678"), sequence, time};
    if (!m_session) {
      m_missed.append(call);
      return 0;
    }
    m_session->write(bridgeLine({"!", "CID", caller, call[1], "200", sequence, "0", time}) + '\n');
    return m_numbers.value(m_session);
  }
  // The account's missed list; m_mutex held.
  std::optional<QStringList> missedReply(const QStringList& fields) {
    if (!m_account) return std::nullopt;
    const QString& operation = fields.first();
    if (operation == u"MISSEDCOUNT") return QStringList{QString::number(m_missed.size())};
    if (operation == u"MISSEDLIST") {
      QStringList items;
      for (const QStringList& call : m_missed.mid(0, fields.value(3).toInt())) items << call;
      return items;
    }
    if (operation == u"MISSEDCONFIRM") {
      m_missed.removeIf([&](const QStringList& call) { return call[2] == fields.value(1); });
      return QStringList();
    }
    if (operation == u"SMSCOUNT") return QStringList{QStringLiteral("0")};
    if (operation == u"SMSLIST") return QStringList();
    return std::nullopt;
  }
  void endOlderSessionsOf(QTcpSocket* socket, const QStringList& login) {
    QMutexLocker lock(&m_mutex);
    if (m_accountField <= 0) return;
    const QString account = login.value(m_accountField);
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it)
      if (it.key() != socket && it.value() == account)
        it.key()->write(bridgeLine({QStringLiteral("!"), QStringLiteral("LOGIN"), m_endedCode}) + '\n');
    m_accounts.insert(socket, account);
  }
  QStringList replyTo(const QStringList& fields) {
    QMutexLocker lock(&m_mutex);
    m_received.append(fields);
    if (m_told) m_told(fields);
    if (std::optional<QStringList> reply = missedReply(fields)) return *reply;
    for (const QString& key : {fields.first() + u'\t' + fields.value(1), fields.first() + u'\t'}) {
      auto it = m_script.find(key);
      if (it == m_script.end() || it->isEmpty()) continue;
      return it->size() > 1 ? it->takeFirst() : it->first();
    }
    return {};
  }

  QThread m_thread;
  QTcpServer m_server;
  quint16 m_port = 0;
  QHash<QTcpSocket*, QString> m_sockets;  // the number each logged in with
  mutable QMutex m_mutex;
  QHash<QString, QList<QStringList>> m_script;
  QList<QStringList> m_received;
  std::function<void(const QStringList& fields)> m_told;
  int m_accountField = 0;  // 0: every session kept
  QString m_endedCode;
  QHash<QTcpSocket*, QString> m_accounts;  // the account each logged in with (the server's thread)
  // As one account's carrier (m_mutex):
  bool m_account = false;
  QTcpSocket* m_session = nullptr;
  QHash<QTcpSocket*, int> m_numbers;  // each connection's number
  int m_connections = 0;
  QList<QStringList> m_missed;  // caller, callee, sequence, time
};
