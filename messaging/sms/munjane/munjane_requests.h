#pragma once

#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/web/sms_web_post.h"
#include "messaging/sms/web/sms_web_sending.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The requests of provider 5 (Munjane) to its web host, with the
// conventions of sms_web_post.h, and the reading of their replies, which
// are fields separated by "|". Pictures for MMS go beforehand by a
// multipart post. Every request is awaited as sms_web_post.h tells; none
// throws for the network: a failed request reads as the failure reply named
// below.

// A login reply: "code|client identifier".
struct MunjaneLogin {
  int code = 0;      // 0 when the reply has no "|"
  QString clientId;  // everything after the first "|"; empty without one
  QString reply;     // the whole reply ("" when the request failed)
  QString failure;   // the request's failure (sms_web_post.h); empty when an answer came
};
MunjaneLogin munjaneLogin(const QString& site, const SmsAccount& account);

// The balance reply: code, balance, the SMS, LMS and MMS prices and the
// free messages left.
struct MunjaneBalance {
  int code = 0;
  double cash = 0;
  double priceSms = 0;
  double priceLms = 0;
  double priceMms = 0;
  int freeCount = 0;
};
// Reads reply into balance: a field the reply lacks leaves its value.
void readMunjaneBalance(const QString& reply, MunjaneBalance& balance);
// The balance reply; "0|0.00|0.00|0.00|0.00|0.00" when the request fails.
QString munjaneBalanceReply(const QString& site, const SmsAccount& account);

// message as Munjane posts it: a reservation as the digits YYYYMMDDHHMM
// and "00".
SmsWebMessage munjaneMessage(const SmsOutgoing& message);

// Sends message to one recipient, or to a batch of recipients (group
// request, numbers joined with "|"); the reply, "-21|접속오류|0" when the
// request fails, or that the result is unknown (sms_web_post.h).
SmsSendReply munjaneSend(const QString& site, const SmsAccount& account, const QString& clientId,
                    const SmsWebMessage& message, const QString& recipient);
SmsSendReply munjaneSendBatch(const QString& site, const SmsAccount& account, const QString& clientId,
                         const SmsWebMessage& message, const QStringList& recipients);
// The reply a single MMS has when its picture did not reach the provider.
QString munjanePictureFailedReply();

// A send's reply: its first field as the code, its second as the text
// (empty without a second "|"); the code -23 without any "|". accepted:
// a batch's second field as a number, 0 without a second "|".
struct MunjaneResult {
  int code = -23;
  QString text;
  int accepted = 0;
};
MunjaneResult readMunjaneResult(const QString& reply);
// What the user is told of a send's result: the success message of kind
// for a code above 0, else the failure of the code.
QString munjaneResultMessage(const MunjaneResult& result, SmsWebKind kind);

// Uploads the picture at path and gives the name the provider stored it
// under; nullopt when it did not take it. A path with a character past "z"
// (Hangul in a folder's name) is first copied into docFolder (created when
// missing) under the time to the millisecond and the file's extension, the
// copy uploaded and removed again.
std::optional<QString> munjaneUploadPicture(const QString& site, const QString& path, const QString& docFolder,
                                            const QDateTime& now);
