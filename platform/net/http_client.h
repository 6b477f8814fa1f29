#pragma once

#include "platform/net/peer_failure.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <chrono>

// A plain HTTP client: one blocking GET, form-encoded POST or multipart
// POST per call, on the calling thread (which may be any thread). Safe to call from several threads at
// once (each call has its own connection).
//
// What a POST carries (a login, the office's data) never crosses a network
// in clear: a POST goes only to an https address, or to an http address of
// this PC itself (transport_rule.h); any other is refused before a
// connection is made. Over https the server's certificate is verified
// against the system's authorities (or caFile) and must name the host.
namespace net {

// The user agent of the web forms the system posts: the maker's pages and
// the SMS providers' pages answer the browser they were written for.
inline constexpr char kFormUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; .NET CLR 2.0.50727; .NET CLR 1.1.4322)";

// The largest answer taken: more than any provider's page needs.
inline constexpr qsizetype kMaxReplyBytes = qsizetype(1) << 20;

struct HttpOptions {
  // The whole request (connect, send, receive) must end within this time.
  std::chrono::milliseconds timeout{30000};
  // Sent as the User-Agent header when not empty.
  QByteArray userAgent;
  // When set, the request ends once it turns true (peer_failure.h).
  const StopFlag* stop = nullptr;
  // A file of PEM certificates trusted instead of the system's
  // authorities; empty: the system's.
  QString caFile{};
};

// Form fields in the order they are sent. Names and values are sent as the
// bytes given: the caller encodes them (URL-encoding, CP949) as the
// receiving page expects.
using FormFields = QList<QPair<QByteArray, QByteArray>>;

// "name=value" pairs joined by "&", in the order given, bytes unchanged.
QByteArray formBody(const FormFields& fields);

// bytes URL-encoded for a form value as the receiving pages decode it:
// ASCII letters, digits and * @ . _ - $ ! ' ( ) stay, a blank becomes "+",
// every other byte "%" followed by two lower-case hexadecimal digits.
QByteArray formUrlEncode(QByteArrayView bytes);

// One file sent as a part of a multipart form.
struct MultipartFile {
  QByteArray fieldName;    // the part's name
  QString path;            // the local file sent
  QByteArray fileName;     // the file name the part gives
  QByteArray contentType;  // the part's content type
};

// GET url; returns the body of the answer. A GET follows up to five
// redirects, never from https to http; a POST follows none.
// Throws Failure(IoError) naming the address when the request fails: no
// connection, the time-out, an address that is not http(s), an answer of
// more than kMaxReplyBytes, a redirect not followed, or an answer with a
// status of 400 or above. A failure of the connection or the time is a
// PeerFailure, which tells whether the whole request had gone out (the
// result is then unknown); so is a stop. A certificate that fails is named
// by its problem (untrusted, expired, another host's; tls_problem.h).
QByteArray httpGet(const QUrl& url, const HttpOptions& options = {});

// POST formBody(fields) to url with the content type
// "application/x-www-form-urlencoded"; returns the body of the answer.
// Failures as for httpGet, and Failure(IoError) before any connection for
// an address that may not carry it (not https, nor http of this PC).
QByteArray httpPostForm(const QUrl& url, const FormFields& fields,
                        const HttpOptions& options = {});

// POST a "multipart/form-data" body of the one file part to url; the
// request's content type names the boundary. Returns the body of the
// answer. Failures as for httpGet, and Failure(IoError) when the file cannot
// be read.
QByteArray httpPostMultipart(const QUrl& url, const MultipartFile& file,
                             const HttpOptions& options = {});

// A POST whose answer is read whatever its status (a SOAP fault comes with
// status 500).
struct HttpReply {
  long status = 0;
  QByteArray body;
};

// POST body to url as given, with headers ("Name: value" lines, sent as
// given, the content type among them). Returns the status and body of the
// answer; a status of 400 and above is returned, not thrown. Throws
// Failure(IoError) naming the address when no answer comes: no connection,
// the time-out, an address that is not http(s) or may not carry the body
// (not https, nor http of this PC), an answer of more than
// kMaxReplyBytes. Follows no redirect (a 3xx answer is returned as it is).
HttpReply httpPostRaw(const QUrl& url, const QByteArray& body, const QList<QByteArray>& headers,
                      const HttpOptions& options = {});

}  // namespace net
