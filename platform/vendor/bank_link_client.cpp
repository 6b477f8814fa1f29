#include "platform/vendor/bank_link_client.h"

#include "platform/text/cp949.h"
#include "platform/vendor/ssl_error_problem.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslSocket>

namespace vendor {
namespace {

constexpr int kHandle = 1;
constexpr qint64 kConfigCeiling = 64 * 1024;
constexpr qint64 kCertificateCeiling = 256 * 1024;

// "name = value" lines, names and values without the blanks and TABs around
// them.
QHash<QString, QString> readConfig(const QByteArray& bytes) {
  QHash<QString, QString> values;
  for (const QString& line : cp949::decode(bytes).split(u'\n')) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals > 0) values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  return values;
}

QByteArray readSmallFile(const QString& path, qint64 ceiling, bool& ok) {
  QFile file(path);
  ok = file.open(QIODevice::ReadOnly) && file.size() <= ceiling;
  return ok ? file.read(ceiling) : QByteArray();
}

// The slice of a wait after which the stop flag is looked at again.
constexpr int kStopLookMs = 100;

class TlsBankLinkClient final : public BankLinkClient {
 public:
  TlsBankLinkClient(std::chrono::milliseconds readWait, const net::StopFlag* stop)
      : m_readWait(readWait), m_stop(stop) {}

  int XC_CLNTSOCK_INIT() override {
    if (QSslSocket::supportsSsl()) return 0;
    m_socketError = QAbstractSocket::SslInternalError;
    return -1;
  }

  int XC_GETSOCKERR() const override { return m_socketError; }

  int XC_CONNECT(const QByteArray& address, int port, int timeoutSeconds) override {
    m_connectWait = timeoutSeconds * 1000;
    m_socket = std::make_unique<QSslSocket>();
    if (address.isEmpty() || port <= 0 || port > 65535) {
      m_socketError = QAbstractSocket::HostNotFoundError;
      m_socket.reset();
      return -1;
    }
    // Straight to the bank's host: the link decides its own way, never a
    // proxy the environment names.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->connectToHost(QString::fromLatin1(address), quint16(port));
    // Not in slices: a connect that times out is given up by the socket.
    if (!m_socket->waitForConnected(m_connectWait)) {
      m_socketError = m_socket->error();
      m_socket.reset();
      return -1;
    }
    return kHandle;
  }

  int XC_INIT(int, const QString& confFile, int) override {
    bool ok = false;
    const QHash<QString, QString> config = readConfig(readSmallFile(confFile, kConfigCeiling, ok));
    if (!ok) return fail(QStringLiteral("설정 파일을 읽을 수 없습니다: ") + confFile);
    if (config.value(QStringLiteral("Cert Mode")) != u"1")
      return fail(QStringLiteral("지원하지 않는 인증서 방식입니다: Cert Mode"));
    const QString certificateFile =
        config.value(QStringLiteral("Module Directory")) + config.value(QStringLiteral("Server Certificate File"));
    const QByteArray der = readSmallFile(certificateFile, kCertificateCeiling, ok);
    m_pinned = QSslCertificate(der, QSsl::Der);
    if (!ok || m_pinned.isNull()) return fail(QStringLiteral("서버 인증서를 읽을 수 없습니다: ") + certificateFile);
    return m_socket ? secureConnection() : 0;
  }

  QString XC_GETERR() const override { return m_error; }

  int XC_ENCODE(int, QByteArray* out, int outCapacity, QByteArrayView input, int mode) override {
    QByteArray block;
    if (mode == 10) block = kBankLinkKeyRequest.toByteArray();
    else if (mode == 20) block = input.toByteArray();
    else return fail(QStringLiteral("알 수 없는 암호화 방식입니다: ") + QString::number(mode));
    if (!out || block.size() > outCapacity) return fail(QStringLiteral("암호화 버퍼가 부족합니다"));
    *out = block;
    return 0;
  }

  int XC_DECODE(int, QByteArray* out, int outCapacity, QByteArrayView input) override {
    if (!out) {
      if (input.startsWith(kBankLinkKeyAccept)) return 0;
      return fail(QStringLiteral("키 교환이 거절되었습니다"));
    }
    if (input.size() > outCapacity) return fail(QStringLiteral("복호화 버퍼가 부족합니다"));
    *out = input.toByteArray();
    return 0;
  }

  int XC_SEND(int socket, QByteArrayView bytes) override {
    if (!usable(socket)) return -1;
    if (m_socket->write(bytes.data(), bytes.size()) != bytes.size()) return socketFailure();
    const auto written = [this] { return m_socket->bytesToWrite() == 0; };
    if (!written() && !waitUntil(m_connectWait, [this] { return m_socket->waitForBytesWritten(kStopLookMs); }, written))
      return socketFailure();
    return int(bytes.size());
  }

  int XC_RECV(int socket, char* buffer, int count) override {
    if (!usable(socket)) return -1;
    const auto arrived = [this] { return m_socket->bytesAvailable() > 0; };
    if (!arrived() &&
        !waitUntil(int(m_readWait.count()), [this] { return m_socket->waitForReadyRead(kStopLookMs); }, arrived))
      return 0;
    const qint64 got = m_socket->read(buffer, count);
    return got < 0 ? socketFailure() : int(got);
  }

  void XC_CLOSESOCK(int socket) override {
    if (socket == kHandle && m_socket) m_socket->abort();
    if (socket == kHandle) m_socket.reset();
  }

 private:
  int fail(const QString& text) {
    m_error = text;
    return -1;
  }

  int socketFailure() {
    m_socketError = m_socket->error();
    return -1;
  }

  bool stopped() const { return m_stop && m_stop->load(); }

  // Waits at most ms for done(), a slice at a time (waitSlice waits one and
  // says whether it ended the wait), giving up at a stop or once the
  // connection is gone.
  template <typename Slice, typename Done>
  bool waitUntil(int ms, Slice waitSlice, Done done) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
      if (stopped() || deadline.hasExpired()) return false;
      if (!waitSlice() && m_socket->state() == QAbstractSocket::UnconnectedState) return done();
    }
    return true;
  }

  bool usable(int socket) {
    if (socket == kHandle && m_socket) return true;
    m_socketError = QAbstractSocket::OperationError;
    return false;
  }

  // TLS on the open connection, accepting the pinned certificate alone:
  // certificate errors are let pass only for it (a self-signed one is the
  // usual case), and a peer that shows any other certificate is refused
  // even when a public authority vouches for it.
  int secureConnection() {
    m_shown = QSslCertificate();
    m_handshakeErrors.clear();
    QObject::connect(m_socket.get(), &QSslSocket::sslErrors, m_socket.get(), [this](const QList<QSslError>& found) {
      m_shown = m_socket->peerCertificate();
      m_handshakeErrors = found;
      if (m_shown == m_pinned) m_socket->ignoreSslErrors();
    });
    m_socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_socket->startClientEncryption();
    const bool encrypted = waitUntil(m_connectWait, [this] { return m_socket->waitForEncrypted(kStopLookMs); },
                                     [this] { return m_socket->isEncrypted(); });
    if (encrypted) m_shown = m_socket->peerCertificate();
    if (!m_shown.isNull() && m_shown != m_pinned) {
      m_socket->abort();
      return refuseCertificate(tlsProblemOf(m_handshakeErrors));
    }
    if (!encrypted) return fail(QStringLiteral("보안 연결에 실패하였습니다: ") + m_socket->errorString());
    return 0;
  }

  // The server showed another certificate than the pinned one.
  int refuseCertificate(net::TlsProblem problem) {
    m_error = QStringLiteral("은행 서버의 인증서가 설정된 서버 인증서(cert.der)와 다릅니다: %1")
                  .arg(net::tlsProblemText(problem == net::TlsProblem::Other ? net::TlsProblem::Untrusted : problem));
    return kBankLinkCertificateRefused;
  }

  std::chrono::milliseconds m_readWait;
  const net::StopFlag* m_stop;
  int m_connectWait = 10000;
  std::unique_ptr<QSslSocket> m_socket;
  QSslCertificate m_pinned;
  QSslCertificate m_shown;              // what the server showed in the last handshake
  QList<QSslError> m_handshakeErrors;   // and what was found wrong with it
  int m_socketError = 0;
  QString m_error;
};

}  // namespace

std::unique_ptr<BankLinkClient> makeBankLinkClient(std::chrono::milliseconds readWait, const net::StopFlag* stop) {
  return std::make_unique<TlsBankLinkClient>(readWait, stop);
}

}  // namespace vendor
