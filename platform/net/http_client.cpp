#include "net/http_client.h"

#include "failure.h"

#include <curl/curl.h>

#include <memory>

namespace net {
namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

[[noreturn]] void fail(const QUrl& url, const QString& reason) {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("웹 주소 %1 에 접속하지 못했습니다: %2")
                    .arg(url.toDisplayString(), reason));
}

// One request on a fresh handle; body set means POST.
QByteArray perform(const QUrl& url, const QByteArray* postBody, const HttpOptions& options) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    fail(url, QStringLiteral("http 주소가 아닙니다"));

  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  std::unique_ptr<CURL, CurlDeleter> handle(initialised ? curl_easy_init() : nullptr);
  if (!handle) fail(url, QStringLiteral("HTTP 클라이언트를 시작하지 못했습니다"));

  const QByteArray address = url.toEncoded();
  QByteArray body;
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, address.constData());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  if (!options.userAgent.isEmpty())
    curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.constData());

  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  if (postBody) {
    headers.reset(curl_slist_append(nullptr,
                                    "Content-Type: application/x-www-form-urlencoded"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
  }

  const CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK)
    fail(url, QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code)));
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) fail(url, QStringLiteral("응답 코드 %1").arg(status));
  return body;
}

}  // namespace

QByteArray formBody(const FormFields& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += name + '=' + value;
  }
  return body;
}

QByteArray httpGet(const QUrl& url, const HttpOptions& options) {
  return perform(url, nullptr, options);
}

QByteArray httpPostForm(const QUrl& url, const FormFields& fields, const HttpOptions& options) {
  const QByteArray body = formBody(fields);
  return perform(url, &body, options);
}

}  // namespace net
