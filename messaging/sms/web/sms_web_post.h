#pragma once

#include "messaging/sms/settings/sms_settings.h"

#include "platform/net/http_client.h"

#include <QString>

#include <chrono>

// How the system talks to the SMS providers' web pages and to the maker's
// usage-notice page. Every request has a client of its own and is a POST
// with the form user agent (net::kFormUserAgent). A form's body is its
// pairs in the order added, joined with "&"; a pair with an empty value is
// left out, and every value goes as CP949 form-encoded (net::formUrlEncode),
// so a value of letters, digits and @ ! $ ' ( ) * - . _ goes byte for byte
// while "&", a line feed or Hangul cannot break the body. The reply is the
// whole body of the answer read as CP949. Any failure of a request (no
// connection, a refusal, a time-out, an error status) is caught and
// replaced by the failure reply the caller names. Every request is awaited
// through awaitPeer (foundation/net/peer_wait.h): in the program it stays
// responsive, and after a moment the user sees what is waited for and may
// stop it.

// value as CP949 bytes, form-encoded. Throws Failure(InvalidArgument) for a
// value that CP949 cannot hold.
QByteArray smsWebEncoded(const QString& value);

// The pairs of one form.
class SmsWebForm {
 public:
  // Adds key with value; a value that is empty leaves the pair out.
  // Throws Failure(InvalidArgument) for a value that CP949 cannot hold.
  SmsWebForm& add(const char* key, const QString& value);
  const net::FormFields& fields() const { return m_fields; }

 private:
  net::FormFields m_fields;
};

// A form that starts with the account: "sid" the ID, "spw" the password.
SmsWebForm smsAccountForm(const SmsAccount& account);

// Posts form to site + path ("application/x-www-form-urlencoded") and
// returns the reply; failureReply when the request fails.
QString smsWebPost(const QString& site, const QString& path, const SmsWebForm& form, const QString& failureReply,
                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

// What the post of a send came to: the reply (failureReply when the request
// failed before it had gone out whole), or, when it had gone out and no
// answer came (a time-out, a lost connection, a stop), that its result is
// unknown: the provider may have taken the message.
struct SmsSendReply {
  QString text;
  bool unknown = false;
  // Why a request that failed got no answer, for the user: the client's
  // text (no connection, a certificate that failed, named by its problem);
  // empty when an answer came.
  QString failure{};
};
// Posts a send as smsWebPost does.
SmsSendReply smsWebSendPost(const QString& site, const QString& path, const SmsWebForm& form,
                            const QString& failureReply,
                            std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The message of a send whose result is unknown.
QString smsUnknownResultMessage();

// Posts the file at file to site + path as a multipart form of one file
// part named fieldName, of type "application/unknown", under the file's
// own name; returns the reply, failureReply when the request fails.
QString smsWebUpload(const QString& site, const QString& path, const QByteArray& fieldName, const QString& file,
                     const QString& failureReply);

// The integer a reply (or a field of one) holds, blanks around it allowed;
// otherwise when it holds anything else, such as an error page that came
// in its place, or a number outside the 32-bit range.
int smsReplyNumber(QStringView text, int otherwise);
