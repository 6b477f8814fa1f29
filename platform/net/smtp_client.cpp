/*
 * Sends a mail through libcurl and turns whatever goes wrong into an exception with a text for the
 * user. sendMail checks its arguments, sets up one easy handle and runs it; during the transfer
 * libcurl calls readMessage, which draws the message through an Upload that sendMail owns. After a
 * failure the same Upload shows how much was handed over, and together with the result code this
 * decides between a plain Failure and the two forms of PeerFailure.
 */
#include "platform/net/smtp_client.h"

#include "platform/failure.h"
#include "platform/net/curl_handles.h"
#include "platform/net/tls_problem.h"
#include "platform/net/transport_rule.h"

#include <QUrl>

#include <curl/curl.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>

namespace net {
namespace {

struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The part of the message not yet handed to libcurl.
struct Upload {
  // A reference, not a copy: the message must outlive the transfer, which it does because sendMail
  // blocks until libcurl is done.
  const QByteArray& bytes;
  qsizetype sent = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* state) {
  auto* upload = static_cast<Upload*>(state);
  const size_t left = static_cast<size_t>(upload->bytes.size() - upload->sent);
  // With 100 bytes left and room for 64, the calls return 64 and then 36; a further call would
  // return 0, which libcurl takes as the end of the data.
  const size_t n = std::min(size * count, left);
  std::memcpy(buffer, upload->bytes.constData() + upload->sent, n);
  upload->sent += static_cast<qsizetype>(n);
  return n;
}

// After a failure the connection is ended at once: a polite QUIT would
// wait behind the answer the server still owes (a server that did not
// answer in time, or a stop).
void endConnection(CURL* h) {
  curl_socket_t socket = CURL_SOCKET_BAD;
  // There may be no open socket, for instance when the connection was never made. The socket is
  // only shut down, not closed, because libcurl still owns the descriptor.
  if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD) return;
#ifdef _WIN32
  ::shutdown(socket, SD_BOTH);
#else
  ::shutdown(socket, SHUT_RDWR);
#endif
}

int effectivePort(const SmtpAccount& account) { return account.port > 0 ? account.port : 25; }

QString serverName(const SmtpAccount& account) {
  return QStringLiteral("%1:%2").arg(account.host).arg(effectivePort(account));
}

[[noreturn]] void smtpClientFail(const SmtpAccount& account, const QString& reason) {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("메일서버(%1)로 메일을 보내지 못했습니다: %2").arg(serverName(account), reason));
}

QString reasonOf(CURLcode code, const char* detail, bool login) {
  // detail is libcurl's error buffer; when it is still empty, the general text for the code stands
  // in.
  const QString said = QString::fromUtf8(detail[0] ? detail : curl_easy_strerror(code));
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("서버에 접속할 수 없습니다 (%1)").arg(said);
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("서버가 제때 응답하지 않습니다 (%1)").arg(said);
    case CURLE_LOGIN_DENIED:
      return QStringLiteral("아이디 또는 비밀번호가 맞지 않습니다 (%1)").arg(said);
    case CURLE_USE_SSL_FAILED:
      return QStringLiteral("서버가 암호화 연결(STARTTLS)을 지원하지 않아 %1 (%2)")
          .arg(login ? QStringLiteral("로그인하지 않았습니다") : QStringLiteral("메일을 보내지 않았습니다"), said);
    default:
      return isTlsFailure(code) ? tlsFailureText(said) : said;
  }
}

// A failure of the connection or the time rather than a refusal.
bool peerFailure(CURLcode code) {
  // These codes become a PeerFailure in sendMail; the others, such as a denied login, become a
  // plain Failure. A stop belongs here too, since it may come at any point of the transfer.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return true;
    default:
      return false;
  }
}

// Addresses go on the wire inside "<...>"; anything that could end the
// command or the bracket early is refused.
void checkAddress(const QByteArray& address) {
  if (address.contains('\r') || address.contains('\n') || address.contains('<') || address.contains('>'))
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("메일주소에 쓸 수 없는 문자가 있습니다: %1").arg(QString::fromUtf8(address).simplified()));
}

// The scheme sets when TLS starts: at once for smtps, by STARTTLS for smtp. The port is written
// out because the implicit-TLS port is an option and need not be the scheme's default.
QByteArray serverUrl(const SmtpAccount& account, bool implicitTls) {
  QUrl url;
  url.setScheme(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"));
  url.setHost(account.host);
  url.setPort(effectivePort(account));
  return url.toEncoded();
}

}  // namespace

void sendMail(const SmtpAccount& account, const QByteArray& from, const QByteArray& to, const QByteArray& message,
              const SmtpOptions& options) {
  if (account.host.trimmed().isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, QStringLiteral("SMTP 메일서버가 지정되지 않았습니다."));
  checkAddress(from);
  checkAddress(to);

  // Being a function static, this runs once even when several threads send their first mail
  // together. A failed set-up is remembered, so later calls fail too.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CurlHandle handle(initialised ? curl_easy_init() : nullptr);
  if (!handle) smtpClientFail(account, QStringLiteral("SMTP 클라이언트를 시작하지 못했습니다"));
  CURL* h = handle.get();

  const bool implicitTls = effectivePort(account) == options.implicitTlsPort;
  const bool login = !account.user.isEmpty();
  const QByteArray url = serverUrl(account, implicitTls);
  const QByteArray user = account.user.toUtf8();
  const QByteArray password = account.password.toUtf8();
  const QByteArray caFile = options.caFile.toLocal8Bit();
  const QByteArray mailFrom = '<' + from + '>';
  // libcurl copies its string options but keeps only pointers to the recipient list, upload and
  // detail, so these must stay alive while the transfer runs.
  std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, ('<' + to + '>').constData()));
  Upload upload{message};
  char detail[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  const ProxyChoice proxy = proxyFor(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), account.host);
  // An unusable proxy ends the call here, before any connection is made, instead of falling back
  // to a direct one.
  if (!proxy.usable) smtpClientFail(account, unusableProxyText(proxy));
  const CurlList routes = routeConnection(h, account.host, proxy);
  // Without this, libcurl may use signals to time out a name lookup, which does not go well with
  // several threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
  // A login, and any mail across the network, needs an encrypted
  // connection; a mail without a login to this PC itself is encrypted when
  // the server can.
  const bool mustEncrypt = login || !isThisPc(account.host);
  // CURLUSESSL_ALL fails with CURLE_USE_SSL_FAILED when the server offers no STARTTLS;
  // CURLUSESSL_TRY goes on in clear. An smtps URL is encrypted from the start either way.
  curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(mustEncrypt ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
  if (login) {
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, mailFrom.constData());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, &readMessage);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));

  if (options.stop) {
    // Progress calls are off by default, and checkStop would then not be called.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &checkStop);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, options.stop);
  }

  const CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK) return;
  // Must come before the throws below, which destroy the handle and with it the connection.
  endConnection(h);
  const QString reason =
      code == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("사용자가 중단하였습니다") : reasonOf(code, detail, login);
  if (!peerFailure(code)) smtpClientFail(account, reason);
  // The whole message went out; only the server's last word is missing.
  if (!message.isEmpty() && upload.sent == message.size())
    throw PeerFailure(QStringLiteral("메일서버(%1)에 메일을 보냈으나 응답을 받지 못해 결과를 알 수 없습니다: %2")
                          .arg(serverName(account), reason),
                      true);
  // Reached when part of the message was never handed to libcurl, say 4096 of 10000 bytes, or when
  // the message is empty. The false sets this apart from the unknown result above.
  throw PeerFailure(QStringLiteral("메일서버(%1)로 메일을 보내지 못했습니다: %2").arg(serverName(account), reason), false);
}

}  // namespace net
