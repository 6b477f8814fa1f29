/*
 * Turns each cash-receipt call into one TLS exchange with the approval server. The setters only
 * store values; the next request joins them with its own arguments into a single line. All three
 * request functions take the same path: call has ask do the exchange, decides whether the caller's
 * buffer is filled, and logs the outcome. The answer is judged by a separate function without
 * state, run again on the growing bytes until it settles.
 */
#include "platform/vendor/cash_approval_library.h"

#include "platform/text/cp949.h"
#include "platform/vendor/ssl_error_problem.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringList>

namespace vendor {
namespace {

// One budget for the whole exchange, not per step: if connecting and the handshake take 4000 ms,
// 6000 ms remain for sending and reading.
constexpr int kAnswerMs = 10000;
constexpr qsizetype kCodeCeiling = 16;  // bytes of the return code before its TAB

struct Answer {
  // A failure by default, so that an early empty return from ask means a send error with no reply.
  qint32 code = kCashApprovalSendError;
  QByteArray reply;
};

class TlsCashApprovalLibrary : public CashApprovalLibrary {
 public:
  explicit TlsCashApprovalLibrary(QString caFile) : m_caFile(std::move(caFile)) {}

  void SetServerA(const QString& server, qint32 port) override {
    m_server = server.trimmed();
    m_port = port;
  }
  // Any value of on but 1 clears the path, which turns logging off.
  void SetLogFileA(qint32 on, const QString& path) override { m_logFile = on == 1 ? path : QString(); }
  void SetEncrypt(const QString& flag) override { m_encrypt = flag; }
  void SetBussinessCode(const QString& merchantNo) override { m_businessCode = merchantNo; }
  void SetCorpNum(const QString& code) override { m_corpNum = code; }
  void SetJumCode(const QString& merchantNo) override { m_jumCode = merchantNo; }

  qint32 CaUserRequest(QByteArray& reply, const CashApprovalRequest& request) override {
    return call(QStringLiteral("CaUserRequest"), arguments(request), kRequestReplySize, reply);
  }
  qint32 CaUserCancelRequest(QByteArray& reply, const CashApprovalRequest& request) override {
    return call(QStringLiteral("CaUserCancelRequest"), arguments(request), kRequestReplySize, reply);
  }
  qint32 CaAuthOpenRequestA(QByteArray& reply) override {
    return call(QStringLiteral("CaAuthOpenRequestA"), {}, kRegistrationReplySize, reply);
  }

  net::TlsProblem lastTlsProblem() const override { return m_tlsProblem; }
  bool lastRequestLeft() const override { return m_requestLeft; }

 private:
  static QStringList arguments(const CashApprovalRequest& r) {
    const auto n = [](qint32 v) { return QString::number(v); };
    // The order is the wire order. An empty text still takes its place as an empty field, so the
    // fields after it do not shift.
    return {n(r.unit), n(r.supply), n(r.vat),   n(r.service),     n(r.kind),        n(r.cancel),
            r.idNo,    n(r.count),  r.stamp,    r.origApprovalNo, r.origDate,       r.reason};
  }

  // The request line, or an empty array when a field cannot travel.
  QByteArray line(const QString& function, const QStringList& args) const {
    const QStringList fields = QStringList{function, m_encrypt, m_businessCode, m_corpNum, m_jumCode} + args;
    for (const QString& field : fields) {
      if (cp949::firstUnencodable(field) >= 0) return {};
      // A TAB inside a field would shift every field after it, and a line break would end the
      // request early.
      if (field.contains(u'\t') || field.contains(u'\r') || field.contains(u'\n')) return {};
    }
    // Never empty, because of the line end, so ask can take an empty array as a refusal.
    return cp949::encode(fields.join(u'\t')) + "\r\n";
  }

  qint32 call(const QString& function, const QStringList& args, int replySize, QByteArray& reply) {
    const Answer answer = ask(function, args, replySize);
    // A registration reply is passed on even with a nonzero code, the others only on success. The
    // size test keeps the caller's buffer untouched when ask failed and left the reply empty.
    if (answer.code == kCashApprovalSent || function == u"CaAuthOpenRequestA") {
      if (answer.reply.size() == replySize) reply = answer.reply;
    }
    log(function, answer.code);
    return answer.code;
  }

  Answer ask(const QString& function, const QStringList& args, int replySize) {
    // Cleared before any early return, so a request that fails before the write below never
    // inherits the previous one's answer.
    m_requestLeft = false;
    if (m_server.isEmpty()) return {};
    const QByteArray request = line(function, args);
    if (request.isEmpty()) return {kCashApprovalMessageError, {}};

    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // These certificates replace the system's authorities rather than adding to them.
    if (!m_caFile.isEmpty()) tls.setCaCertificates(QSslCertificate::fromPath(m_caFile, QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(tls);
    // Straight to the approval server, never through a proxy the
    // environment names.
    socket.setProxy(QNetworkProxy::NoProxy);

    QDeadlineTimer deadline(kAnswerMs);
    socket.connectToHostEncrypted(m_server, quint16(m_port));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
      return {socket.error() == QAbstractSocket::SocketTimeoutError ? kCashApprovalTimeout : kCashApprovalSendError,
              {}};
    }
    if (!socket.waitForEncrypted(int(deadline.remainingTime()))) {
      if (socket.error() == QAbstractSocket::SocketTimeoutError) return {kCashApprovalTimeout, {}};
      // A handshake that broke off without certificate errors gives an empty list, and so Other.
      m_tlsProblem = tlsProblemOf(socket.sslHandshakeErrors());
      return {kCashApprovalCipherError, {}};
    }
    // Set before the write: from here on bytes may reach the server even if the write or the wait
    // reports failure.
    m_requestLeft = true;
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return {kCashApprovalSendError, {}};

    // The code as text, a TAB, then exactly replySize bytes.
    QByteArray read;
    // For a 53-byte reply this is 16 + 1 + 53 = 70. Bytes of that number are always judged
    // Complete or Broken, so the loop never goes on to read with no room left.
    const qsizetype ceiling = kCodeCeiling + 1 + replySize;
    for (;;) {
      const CashApprovalAnswer answer = readCashApprovalAnswer(read, replySize);
      if (answer.state == CashApprovalAnswer::State::Complete) return {answer.code, answer.reply};
      if (answer.state == CashApprovalAnswer::State::Broken) return {kCashApprovalSendError, {}};
      if (deadline.hasExpired()) return {kCashApprovalTimeout, {}};
      // The deadline can run out after the check above; the floor of 1 ms keeps the wait positive.
      if (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        // A closed connection ends the request only when nothing is buffered; bytes that came
        // before the close are still read and judged.
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
          return {deadline.hasExpired() ? kCashApprovalTimeout : kCashApprovalSendError, {}};
        if (deadline.hasExpired()) return {kCashApprovalTimeout, {}};
      }
      read += socket.read(ceiling - read.size());
    }
  }

  // Function, time and code: never an argument, so never an identification
  // number.
  void log(const QString& function, qint32 code) const {
    // Logging is best effort: without a path, or with a file that does not open, the entry is
    // dropped and the request's result stands.
    if (m_logFile.isEmpty()) return;
    QFile file(m_logFile);
    if (!file.open(QIODevice::Append)) return;
    const QString entry = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' +
                          function + u' ' + QString::number(code) + QStringLiteral("\r\n");
    file.write(entry.toLatin1());
  }

  QString m_caFile;
  QString m_server;
  qint32 m_port = 0;
  QString m_logFile;
  QString m_encrypt;
  QString m_businessCode;
  QString m_corpNum;
  QString m_jumCode;
  // Changed only by a failed handshake, so after any other outcome it still describes an older
  // request.
  net::TlsProblem m_tlsProblem = net::TlsProblem::Other;
  bool m_requestLeft = false;
};

}  // namespace

CashApprovalAnswer readCashApprovalAnswer(QByteArrayView received, int replySize) {
  const qsizetype tab = received.indexOf('\t');
  // The TAB may be the 17th byte at the latest (index 16). With 16 bytes and no TAB it may still
  // come; with 17 the answer is Broken.
  if (tab < 0 || tab > kCodeCeiling)
    return {received.size() > kCodeCeiling ? CashApprovalAnswer::State::Broken : CashApprovalAnswer::State::Incomplete, 0,
            {}};
  // For a 53-byte reply, "0" and its TAB need 55 bytes in all; 54 are still Incomplete, the
  // default state.
  if (received.size() < tab + 1 + replySize) return {};
  bool ok = false;
  // Spaces around the number are accepted; an empty code or one beyond 32 bits is not.
  const qint32 code = received.first(tab).trimmed().toInt(&ok);
  if (!ok) return {CashApprovalAnswer::State::Broken, 0, {}};
  return {CashApprovalAnswer::State::Complete, code, received.sliced(tab + 1, replySize).toByteArray()};
}

std::unique_ptr<CashApprovalLibrary> newCashApprovalLibrary(const QString& caFile) {
  return std::make_unique<TlsCashApprovalLibrary>(caFile);
}

}  // namespace vendor
