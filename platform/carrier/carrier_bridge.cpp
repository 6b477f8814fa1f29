#include "platform/carrier/carrier_bridge.h"

#include "platform/failure.h"
#include "platform/net/transport_rule.h"
#include "platform/text/cp949.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {

QString escaped(const QString& field) {
  QString result;
  result.reserve(field.size());
  for (const QChar c : field) {
    switch (c.unicode()) {
      case u'\\': result += QStringLiteral("\\\\"); break;
      case u'\t': result += QStringLiteral("\\t"); break;
      case u'\r': result += QStringLiteral("\\r"); break;
      case u'\n': result += QStringLiteral("\\n"); break;
      default: result += c;
    }
  }
  return result;
}

QString unescaped(const QString& field) {
  QString result;
  result.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] != u'\\' || i + 1 == field.size()) {
      result += field[i];
      continue;
    }
    const QChar next = field[++i];
    result += next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
  }
  return result;
}

}  // namespace

QByteArray bridgeLine(const QStringList& fields) {
  QStringList escapedFields;
  escapedFields.reserve(fields.size());
  for (const QString& field : fields) escapedFields << escaped(field);
  return cp949::encode(escapedFields.join(u'\t'));
}

QStringList bridgeFields(const QByteArray& line) {
  QStringList fields = cp949::decode(line).split(u'\t');
  for (QString& field : fields) field = unescaped(field);
  return fields;
}

CarrierBridge::CarrierBridge(const QString& address, std::chrono::milliseconds timeout) : m_timeout(timeout) {
  const qsizetype colon = address.lastIndexOf(u':');
  m_host = address.left(colon).trimmed();
  m_port = quint16(address.mid(colon + 1).trimmed().toUInt());
}

CarrierBridge::~CarrierBridge() = default;

bool CarrierBridge::ensureConnected() {
  if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) return true;
  // The logins the bridge is told travel in clear: only a bridge on this
  // PC itself is spoken to.
  if (m_host.isEmpty() || m_port == 0 || !net::isThisPc(m_host)) return false;
  m_socket = std::make_unique<QTcpSocket>();
  const quint64 generation = ++m_generation;
  QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_socket.get(), [this] { readLines(); });
  m_socket->setProxy(QNetworkProxy::NoProxy);  // this PC: never a proxy
  m_socket->connectToHost(m_host, m_port);
  if (!m_socket->waitForConnected(int(m_timeout.count()))) {
    dropConnection();
    return false;
  }
  QObject::connect(
      m_socket.get(), &QTcpSocket::disconnected, &m_context,
      [this, generation] {
        if (generation == m_generation) loseConnection();
      },
      Qt::QueuedConnection);
  return true;
}

// The socket may be the one whose signal is running: it goes in the event
// loop, never here.
void CarrierBridge::dropConnection() {
  if (!m_socket) return;
  ++m_generation;
  QTcpSocket* socket = m_socket.release();
  QObject::disconnect(socket, nullptr, nullptr, nullptr);
  socket->deleteLater();
}

void CarrierBridge::loseConnection() {
  if (!m_socket) return;
  dropConnection();
  QMetaObject::invokeMethod(
      &m_context, [this] {
        if (onConnectionLost) onConnectionLost();
      },
      Qt::QueuedConnection);
}

std::optional<QStringList> CarrierBridge::call(const QString& operation, const QStringList& arguments) {
  QByteArray line;
  try {
    line = bridgeLine(QStringList{operation} + arguments) + '\n';
  } catch (const Failure&) {
    return std::nullopt;  // a value the bridge could not be told
  }
  if (!ensureConnected()) return std::nullopt;
  m_reply.reset();
  m_waiting = true;
  m_socket->write(line);
  QElapsedTimer clock;
  clock.start();
  while (!m_reply && m_socket->state() == QAbstractSocket::ConnectedState) {
    const qint64 left = m_timeout.count() - clock.elapsed();
    if (left <= 0) break;
    m_socket->waitForBytesWritten(int(left));
    if (!m_socket->waitForReadyRead(int(left))) break;
    readLines();  // readyRead is not emitted again while one of its slots runs
  }
  m_waiting = false;
  // The events read meanwhile follow the operation.
  if (!m_queued.isEmpty())
    QMetaObject::invokeMethod(&m_context, [this] { deliverQueued(); }, Qt::QueuedConnection);
  // A reply that missed its time would be taken for the next operation's:
  // the connection goes, and a bridge that does not answer counts as lost.
  if (!m_reply) loseConnection();
  return std::exchange(m_reply, std::nullopt);
}

void CarrierBridge::readLines() {
  while (m_socket && m_socket->canReadLine()) {
    QByteArray line = m_socket->readLine();
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    QStringList fields = bridgeFields(line);
    const QString kind = fields.takeFirst();
    if (kind == u"=") {
      m_reply = fields;
    } else if (kind == u"!" && !fields.isEmpty()) {
      m_queued.append(fields);
      if (!m_waiting && m_queued.size() == 1)
        QMetaObject::invokeMethod(&m_context, [this] { deliverQueued(); }, Qt::QueuedConnection);
    }
  }
}

void CarrierBridge::deliverQueued() {
  while (!m_queued.isEmpty()) {
    QStringList fields = m_queued.takeFirst();
    const QString event = fields.takeFirst();
    if (onEvent) onEvent(event, fields);
  }
}
