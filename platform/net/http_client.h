#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>

// A plain HTTP client: one blocking GET or form-encoded POST per call, on
// the calling thread. Safe to call from several threads at once (each call
// has its own connection).
namespace net {

struct HttpOptions {
  // The whole request (connect, send, receive) must end within this time.
  std::chrono::milliseconds timeout{30000};
  // Sent as the User-Agent header when not empty.
  QByteArray userAgent;
};

// Form fields in the order they are sent. Names and values are sent as the
// bytes given: the caller encodes them (URL-encoding, CP949) as the
// receiving page expects.
using FormFields = QList<QPair<QByteArray, QByteArray>>;

// "name=value" pairs joined by "&", in the order given, bytes unchanged.
QByteArray formBody(const FormFields& fields);

// GET url; returns the body of the answer.
// Throws Failure(IoError) naming the address when the request fails: no
// connection, the time-out, an address that is not http(s), or an answer
// with a status of 400 or above.
QByteArray httpGet(const QUrl& url, const HttpOptions& options = {});

// POST formBody(fields) to url with the content type
// "application/x-www-form-urlencoded"; returns the body of the answer.
// Failures as for httpGet.
QByteArray httpPostForm(const QUrl& url, const FormFields& fields,
                        const HttpOptions& options = {});

}  // namespace net
