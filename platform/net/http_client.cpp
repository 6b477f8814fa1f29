/*
 * Sends one blocking HTTP request through libcurl and turns the outcome into a reply or an
 * exception. The public calls wrap their data in a RequestBody, and performRequest checks the
 * address, sets up a handle, runs it and sorts the failures. GET, form and multipart calls go
 * through perform, which also rejects statuses of 300 and above; httpPostRaw skips that step and
 * returns the status. Failures in the transfer itself become a PeerFailure saying whether the
 * request had gone out, other failures a plain Failure.
 */
#include "platform/net/http_client.h"

#include "platform/failure.h"
#include "platform/net/curl_handles.h"
#include "platform/net/proxy_rule.h"
#include "platform/net/tls_problem.h"
#include "platform/net/transport_rule.h"

#include <QFile>

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace net {
namespace {

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// What a request sends: nothing (GET), a form body, one file as a
// multipart form, or a body with its own headers.
struct RequestBody {
  // Borrowed pointers: what they point to must live until performRequest returns. The callers set
  // at most one of form, file and raw; headers must accompany raw, since it is dereferenced
  // without a test.
  const QByteArray* form = nullptr;
  const MultipartFile* file = nullptr;
  const QByteArray* raw = nullptr;
  const QList<QByteArray>* headers = nullptr;
};

// The answer as it arrives; a byte beyond kMaxReplyBytes ends the transfer.
struct Reply {
  QByteArray body;
  bool tooLarge = false;
};

// Taking fewer bytes than offered makes libcurl end the transfer with a write error; tooLarge
// records the reason for performRequest. With 1,048,000 bytes held, 576 are left of the 1,048,576,
// so a chunk of 1,000 is refused whole. The body never passes the limit, so the subtraction cannot
// go negative.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto* reply = static_cast<Reply*>(target);
  const size_t bytes = size * count;
  if (bytes > size_t(kMaxReplyBytes - reply->body.size())) {
    reply->tooLarge = true;
    return 0;
  }
  reply->body.append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

// Whether the whole request, its head and any body, has gone out.
bool wholeRequestSent(CURL* h) {
  long headBytes = 0;
  curl_off_t bodyBytes = 0, bodySent = 0;
  curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &headBytes);
  curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &bodyBytes);
  curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &bodySent);
  // libcurl gives -1 for an unknown body length, counted here as 0, so for a GET the head alone
  // decides. A 500-byte body of which 200 bytes went out gives false.
  return headBytes > 0 && bodySent >= std::max<curl_off_t>(bodyBytes, 0);
}

// A request that got no (whole) answer: after the request went out its
// result is unknown.
[[noreturn]] void failPeer(const QUrl& url, const QString& reason, bool sent) {
  if (!sent)
    throw PeerFailure(QStringLiteral("웹 주소 %1 에 접속하지 못했습니다: %2").arg(url.toDisplayString(), reason), false);
  throw PeerFailure(QStringLiteral("웹 주소 %1 에 요청을 보냈으나 응답을 받지 못해 결과를 알 수 없습니다: %2")
                        .arg(url.toDisplayString(), reason),
                    true);
}

// Not a PeerFailure, so it carries no word on whether the request was sent.
[[noreturn]] void fail(const QUrl& url, const QString& reason) {
  throw Failure(Failure::Kind::IoError,
                QStringLiteral("웹 주소 %1 에 접속하지 못했습니다: %2")
                    .arg(url.toDisplayString(), reason));
}

// One request on a fresh handle; a body means POST. Fails on a transport
// failure only: the caller judges the status.
HttpReply performRequest(const QUrl& url, const RequestBody& request, const HttpOptions& options) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    fail(url, QStringLiteral("http 주소가 아닙니다"));
  const bool post = request.form || request.file || request.raw;
  // Tested before a handle exists, so a refused POST causes no traffic. A GET is not held to this
  // rule.
  if (post && !carriesSecretsSafely(url))
    fail(url, QStringLiteral("보안 연결(https://) 주소가 아니어서 아무것도 보내지 않았습니다"));

  // Runs once, at the first request; the language makes other threads wait for it. A failure is
  // remembered, and later requests fail too.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CurlHandle handle(initialised ? curl_easy_init() : nullptr);
  if (!handle) fail(url, QStringLiteral("HTTP 클라이언트를 시작하지 못했습니다"));

  const ProxyChoice proxy = proxyFor(scheme, url.host());
  if (!proxy.usable) fail(url, unusableProxyText(proxy));

  const QByteArray address = url.toEncoded();
  Reply reply;
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* h = handle.get();
  curl_easy_setopt(h, CURLOPT_URL, address.constData());
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
  // Stops an answer whose announced length is too large before its body is read; appendBody
  // catches one that announces none.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  const CurlList routes = routeConnection(h, url.host(), proxy);
  // A GET follows a few redirects, never from https to http; a POST follows
  // none, so what it sends goes only to the address it was given.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, post ? 0L : 1L);
  // A sixth redirect ends the transfer with an error, reported through failPeer.
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, scheme == QLatin1String("https") ? "https" : "http,https");
  if (!options.userAgent.isEmpty())
    curl_easy_setopt(h, CURLOPT_USERAGENT, options.userAgent.constData());
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray caFile = options.caFile.toLocal8Bit();
  if (!caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
  if (options.stop) {
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &checkStop);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, options.stop);
  }

  // libcurl keeps only the pointer to this list, so it must outlive curl_easy_perform.
  std::unique_ptr<curl_slist, HeaderListDeleter> headers;
  if (request.form) {
    headers.reset(curl_slist_append(nullptr,
                                    "Content-Type: application/x-www-form-urlencoded"));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // With the size given, a body holding zero bytes is sent whole instead of ending at the first.
    // CURLOPT_POSTFIELDS copies nothing: the caller's bytes are read during the transfer.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.form->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.form->constData());
  }
  if (request.raw) {
    // "Expect:" sends the body at once instead of waiting for a "100 Continue".
    QList<QByteArray> lines = *request.headers;
    lines.append("Expect:");
    for (const QByteArray& line : lines) {
      // On failure the old list is untouched and still owned by headers, which frees it as fail
      // throws. On success the head is usually the same pointer, so reset without the release
      // would free the list in use.
      curl_slist* list = curl_slist_append(headers.get(), line.constData());
      if (!list) fail(url, QStringLiteral("HTTP 머리글을 만들지 못했습니다"));
      (void)headers.release();  // the same list, now one line longer
      headers.reset(list);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.raw->size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.raw->constData());
  }
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  QByteArray fileBytes;
  if (request.file) {
    QFile file(request.file->path);
    if (!file.open(QIODevice::ReadOnly))
      fail(url, QStringLiteral("파일을 읽을 수 없습니다: %1").arg(request.file->path));
    fileBytes = file.readAll();
    mime.reset(curl_mime_init(h));
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_name(part, request.file->fieldName.constData());
    curl_mime_filename(part, request.file->fileName.constData());
    curl_mime_type(part, request.file->contentType.constData());
    // Copies the bytes into the part, with an explicit size so that binary content passes whole.
    curl_mime_data(part, fileBytes.constData(), static_cast<size_t>(fileBytes.size()));
    // Makes the request a POST by itself, and libcurl writes the content type with its boundary.
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  }

  const CURLcode code = curl_easy_perform(h);
  // Must come before the general error test: appendBody's refusal arrives as a write error and
  // would otherwise be reported as a lost answer.
  if (reply.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    fail(url, QStringLiteral("응답이 %1 MiB를 넘습니다").arg(kMaxReplyBytes >> 20));
  if (code == CURLE_ABORTED_BY_CALLBACK) failPeer(url, QStringLiteral("사용자가 중단하였습니다"), wholeRequestSent(h));
  if (code != CURLE_OK) {
    // The buffer stays empty when libcurl has no detail to add; the code's general text then
    // serves.
    const QString said = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    // A handshake that failed sent nothing of the request.
    if (isTlsFailure(code)) failPeer(url, tlsFailureText(said), false);
    failPeer(url, said, wholeRequestSent(h));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  return {status, reply.body};
}

QByteArray perform(const QUrl& url, const RequestBody& request, const HttpOptions& options) {
  const HttpReply reply = performRequest(url, request, options);
  // A POST answered with 302 ends here, as does a GET whose 3xx answer libcurl did not follow,
  // such as one without a Location.
  if (reply.status >= 300 && reply.status < 400)
    fail(url, QStringLiteral("다른 주소로 옮겨 가라는 응답(%1)은 따르지 않습니다").arg(reply.status));
  if (reply.status >= 400) fail(url, QStringLiteral("응답 코드 %1").arg(reply.status));
  return reply.body;
}

}  // namespace

QByteArray formBody(const FormFields& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    // Works even after an empty first field, since its "=" already makes the body non-empty.
    if (!body.isEmpty()) body += '&';
    body += name + '=' + value;
  }
  return body;
}

// The bytes B0 A1 and a blank give "%b0%a1+"; a real "+" becomes "%2b", so the two stay distinct.
QByteArray formUrlEncode(QByteArrayView bytes) {
  static const char kHex[] = "0123456789abcdef";
  const auto keptAsIs = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("*@._-$!'()").contains(static_cast<char>(c));
  };
  QByteArray encoded;
  encoded.reserve(bytes.size() * 3);
  for (const char byte : bytes) {
    // Unsigned, because a negative char would index outside kHex.
    const auto c = static_cast<unsigned char>(byte);
    if (keptAsIs(c)) {
      encoded += byte;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

QByteArray httpGet(const QUrl& url, const HttpOptions& options) { return perform(url, {}, options); }

QByteArray httpPostForm(const QUrl& url, const FormFields& fields, const HttpOptions& options) {
  const QByteArray body = formBody(fields);
  return perform(url, {&body, nullptr}, options);
}

QByteArray httpPostMultipart(const QUrl& url, const MultipartFile& file, const HttpOptions& options) {
  return perform(url, {nullptr, &file}, options);
}

// Goes straight to performRequest, so an error status reaches the caller with its body.
HttpReply httpPostRaw(const QUrl& url, const QByteArray& body, const QList<QByteArray>& headers,
                      const HttpOptions& options) {
  return performRequest(url, {nullptr, nullptr, &body, &headers}, options);
}

}  // namespace net
