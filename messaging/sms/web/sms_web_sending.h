#pragma once

#include "messaging/sms/sender/sms_provider_link.h"

#include <QDateTime>
#include <QString>

// What the two web providers (M-Soft and Munjane) share in sending: the
// kind a message goes as, its text and title as posted, the checks and
// questions before a send, the capacity of the balance and the texts of
// their login and group messages.

// The kind a web provider sends.
enum class SmsWebKind {
  Sms,  // up to 90 bytes
  Lms,  // a long text with a title: "MMS전송" without a picture
  Mms,  // a title, a text and one picture
};

// "SMS전송" gives SMS; "MMS전송" gives MMS with a picture, else LMS.
SmsWebKind smsWebKind(const SmsOutgoing& message);
// "SMS", "LMS" or "MMS", as the requests name the kind.
QString smsWebKindName(SmsWebKind kind);
// The single send's success message: "SMS 전송을 완료하였습니다" ...
QString smsWebSentMessage(SmsWebKind kind);

// One message as a web provider posts it.
struct SmsWebMessage {
  SmsWebKind kind = SmsWebKind::Sms;
  QString title;        // an LMS or MMS: the title trimmed and one line feed
  QString text;         // the pane's text as by xMessageText
  QString sender;       // trimmed
  QString reservation;  // "" for an immediate send, else the provider's form of date and time
  QString pictureName;  // an MMS: the name the provider stored the picture under
};
// message as posted; reservation: the provider's form of the message's
// date and time, taken for a reserved send only.
SmsWebMessage smsWebMessage(const SmsOutgoing& message, const QString& reservation);

// How the checks of one provider differ.
struct SmsWebCheckRules {
  // A blank title of an LMS or MMS is made of the message's first two
  // lines (true) or refused (false).
  bool titleFromMessage = false;
  // The settings' "확실히 전송하겠습니까 ?" question.
  bool askBeforeSend = false;
};

// The checks and questions of a web provider before the screen's own, in
// order: an SMS over 90 bytes is refused; an immediate send whose date and
// time lie after now may become a reserved one (the screen's choice is
// switched); a picture with "SMS전송" is dropped or the send stopped; a
// blank title of an LMS or MMS is refused (the focus put into it) or made
// (cut to the providers' 36 bytes);
// an LMS of at most 90 bytes asks whether it should not go as SMS, every
// other send asks the settings' question. message is changed for the send.
// False when the send is to stop; what was refused has been told to host.
bool smsWebSendChecks(SmsOutgoing& message, SmsLinkHost& host, const SmsWebCheckRules& rules,
                      const QDateTime& now);

// How many messages at price the balance cash pays for: the whole part of
// cash / price, 0 when price is not above 0 (a price that did not come).
int smsCapacity(double cash, double price);

// The refusal of a group send that the balance does not pay for: planned
// recipients, then line (which names the capacity).
QString smsShortBalanceMessage(int planned, const QString& line);
// A group MMS whose picture did not reach the provider.
QString smsGroupPictureFailedMessage();

// An empty account ID or password ("{ 부가서비스-문자메시지 ... }에서 ...").
QString smsBlankAccountMessage();
// A failed login: failure, the request's own failure on a line of its own
// when it got no answer (sms_web_post.h: a certificate's problem, no
// connection), then where to look.
QString smsLoginFailedMessage(const QString& failure, const QString& requestFailure = {});
// A login that succeeded, when it is to be said.
QString smsLoginSucceededMessage();
