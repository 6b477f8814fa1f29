#include "platform/net/ftp_client.h"

#include "platform/failure.h"
#include "platform/net/curl_handles.h"
#include "platform/net/proxy_rule.h"
#include "platform/net/tls_problem.h"
#include "platform/net/transport_rule.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace net {
namespace {

[[noreturn]] void ftpClientFail(const FtpAccount& account, const QString& detail) {
  throw Failure(Failure::Kind::IoError, QStringLiteral("웹서버(%1:%2)에 파일을 보낼 수 없습니다: %3")
                                            .arg(account.host)
                                            .arg(account.port)
                                            .arg(detail));
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* state) {
  return static_cast<QFile*>(state)->read(buffer, static_cast<qint64>(size * count));
}

// "%2F" makes the path of a folder start at the server's root, not at the
// login folder; a file for the login folder is named without it.
QByteArray remoteUrl(const FtpAccount& account, const QString& remoteFolder, const QString& remoteName) {
  QString path = remoteFolder;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  QUrl url;
  url.setScheme(QStringLiteral("ftp"));
  url.setHost(account.host);
  url.setPort(account.port);
  url.setPath(QStringLiteral("/") + path + remoteName);
  QByteArray text = url.toEncoded();
  if (remoteFolder.isEmpty()) return text;
  const qsizetype pathStart = text.indexOf('/', text.indexOf("//") + 2);
  return text.insert(pathStart + 1, "%2F");
}

QString ftpFailureReason(const FtpAccount& account, CURLcode code, const char* detail) {
  const QString said = QString::fromUtf8(detail[0] ? detail : curl_easy_strerror(code));
  switch (code) {
    case CURLE_USE_SSL_FAILED:
      // The setting to mend comes last, where a shortened line keeps it.
      return QStringLiteral("서버가 암호화 연결(FTPS)을 지원하지 않아 (%1) 아이디, 비밀번호와 파일을 보내지 않았습니다. "
                            "%2에 암호화 연결(FTPS)을 받는 서버를 지정하십시오")
          .arg(said, account.settingName.isEmpty() ? QStringLiteral("서버 설정") : account.settingName);
    default:
      return isTlsFailure(code) ? tlsFailureText(said) : said;
  }
}

void ftpClientPerform(CURL* curl, const FtpAccount& account, const char* detail) {
  const CURLcode code = curl_easy_perform(curl);
  if (code != CURLE_OK) ftpClientFail(account, ftpFailureReason(account, code, detail));
}

}  // namespace

qint64 ftpUpload(const FtpAccount& account, const QString& localFile, const QString& remoteFolder,
                 const QString& remoteName) {
  QFile file(localFile);
  if (!file.open(QIODevice::ReadOnly)) ftpClientFail(account, QDir::toNativeSeparators(localFile));
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CurlHandle curl(initialised ? curl_easy_init() : nullptr);
  if (!curl) ftpClientFail(account, QStringLiteral("curl"));
  CURL* handle = curl.get();
  const ProxyChoice proxy = proxyFor(QStringLiteral("ftp"), account.host);
  if (!proxy.usable) ftpClientFail(account, unusableProxyText(proxy));
  // The server's connection back in active mode cannot pass a tunnel, and
  // around it the proxy would see the account.
  if (!proxy.isDirect() && !account.passive)
    ftpClientFail(account, QStringLiteral("액티브 모드 FTP는 프록시(%1)를 거쳐 암호화 연결로 보낼 수 없어 아이디, "
                                          "비밀번호와 파일을 보내지 않았습니다. 환경변수 %2 의 프록시를 쓰지 않도록 "
                                          "하십시오 (no_proxy에 서버를 넣는 등)")
                               .arg(proxy.shown(), proxy.variable));
  const QByteArray url = remoteUrl(account, remoteFolder, remoteName);
  const QByteArray user = account.user.toUtf8();
  const QByteArray password = account.password.toUtf8();
  const QByteArray caFile = account.caFile.toLocal8Bit();
  const long seconds = static_cast<long>((account.timeout.count() + 999) / 1000);
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_URL, url.constData());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
  // Through a proxy only by a tunnel, inside which "AUTH TLS" comes first
  // as it does straight to the server.
  const CurlList routes = routeConnection(handle, account.host, proxy);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  // TLS before the login, on the control and the data connections; only
  // this PC itself may go without it.
  curl_easy_setopt(handle, CURLOPT_USE_SSL,
                   static_cast<long>(isThisPc(account.host) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  curl_easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.isEmpty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
  curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, seconds);
  curl_easy_setopt(handle, CURLOPT_FTP_RESPONSE_TIMEOUT, seconds);
  // A stalled transfer ends after the same time without progress.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, seconds);
  curl_easy_setopt(handle, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
  // "-": the data connection comes back to the address of the control one.
  if (!account.passive) curl_easy_setopt(handle, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(handle, CURLOPT_READFUNCTION, readFromFile);
  curl_easy_setopt(handle, CURLOPT_READDATA, &file);
  curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
  if (account.stop) {
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &checkStop);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, account.stop);
  }
  ftpClientPerform(handle, account, detail);
  if (!account.askStoredSize) return -1;

  // Ask the size of the stored file over the same connection.
  curl_easy_setopt(handle, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  ftpClientPerform(handle, account, detail);
  curl_off_t size = -1;
  if (curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK || size < 0)
    ftpClientFail(account, QStringLiteral("SIZE"));
  return static_cast<qint64>(size);
}

}  // namespace net
