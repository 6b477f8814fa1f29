#pragma once

#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/web/sms_web_post.h"
#include "messaging/sms/web/sms_web_sending.h"

#include <QDateTime>
#include <QString>

// The requests of provider 4 (M-Soft) to its partner web host, with the
// conventions of sms_web_post.h, and the reading of their replies. Pictures
// for MMS go beforehand by FTP to the same host. The web requests are
// awaited as sms_web_post.h tells; none throws for the network: a failed
// request reads as the failure value named below.

// Login: code 1 success, 2 wrong ID or password, 3 server unreachable (also
// a failed request, whose failure says why), any other a failure.
struct MSoftLogin {
  int code = 0;
  QString failure;  // the request's failure (sms_web_post.h); empty when an answer came
};
MSoftLogin msoftLogin(const QString& site, const SmsAccount& account);

// The balance; -1 when the request fails or the reply is no number.
int msoftBalance(const QString& site, const SmsAccount& account);

// The prices of one SMS, LMS and MMS.
struct MSoftPrices {
  int sms = 0;
  int lms = 0;
  int mms = 0;
};

// Reads the prices reply "sms|lms|mms" into prices: sms becomes 0 unless
// the reply has a "|"; lms is replaced only when a second "|" follows;
// mms is what is left.
void readMSoftPrices(const QString& reply, MSoftPrices& prices);
// The prices reply; "0|0|0" when the request fails.
QString msoftPricesReply(const QString& site, const SmsAccount& account);

// message as M-Soft posts it: a reservation as "YYYY-MM-DD HH:MM".
SmsWebMessage msoftMessage(const SmsOutgoing& message);

// Sends message to recipient; the reply as text, "-7" when the request
// fails, or that the result is unknown (sms_web_post.h).
SmsSendReply msoftSend(const QString& site, const SmsAccount& account, const SmsWebMessage& message,
                  const QString& recipient);
// The code of a send's reply: its integer; 0 when it holds no integer.
int msoftSendCode(const QString& reply);
// What the user is told of a single send's reply: the success message of
// kind for a code above 0, else the failure of the code.
QString msoftSendMessage(int code, SmsWebKind kind, const QString& reply);
// The code of a picture that did not reach the provider.
inline constexpr int kMSoftPictureFailed = -6;

// The name a picture is stored under: "test", the time as "yymmddhhmmss"
// and the file's own extension with its dot.
QString msoftPictureName(const QString& localPath, const QDateTime& now);

// Stores the picture at localPath under remoteName in the login folder of
// the partner web host's FTP server (active mode), then asks its size.
// True when the server holds as many bytes as the local file has; false
// for any failure (the connection is closed in every case), with why in
// problem when the upload itself failed (a server without TLS among them:
// ftp_client.h).
bool msoftUploadPicture(const QString& site, const SmsPictureFtpAccount& ftp, const QString& localPath,
                        const QString& remoteName, QString& problem);
