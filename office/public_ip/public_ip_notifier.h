#pragma once

#include "office/callbacks/sms_handover.h"
#include "office/public_ip/public_ip_settings.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>

// The public-IP notifier's logic: fetch the office PC's public address
// from a what-is-my-IP page and send it by SMS when it changed, or once a
// day in any case. The screen (TFormSLMyIP) runs it from its timer.

// What FetchPublicIP gives when the page could not be read or did not
// answer with an address.
inline const QString kNoAddress = QStringLiteral("ERROR");

// The address in a page's answer: what follows the first ':' (when there is
// one), up to the first '<' (when there is one), trimmed. kNoAddress when
// that is not a dotted IPv4 address.
QString addressInAnswer(const QByteArray& page);

// True for a dotted IPv4 address ("203.0.113.5"): four decimal numbers up
// to 255, without signs or blanks.
bool isIpAddress(QStringView text);

// One GET of page (time-out 10 seconds); the address in its answer, or
// kNoAddress when the request failed in any way.
QString FetchPublicIP(const QUrl& page);

// The SMS request with address for the number phone (recipient "원격" and
// sender): the address, CR LF, then message.
TxSMS ipMessageRequest(const QString& phone, const QString& address, const QString& message, bool sendAtOnce);

// The timer's work for one fetched address.
enum class IpTick {
  NoAddress,       // the fetch failed: nothing done
  AlreadyNotified, // the same address was notified today
  Notified,        // handed over; IP and DATE saved
  NotHandedOver,   // no SMS hand-over, or it failed: nothing saved, the next tick tries again
};

// When address is kNoAddress, or equals settings.IP while settings.DATE is
// today ("yyyy.MM.dd"), does nothing. Otherwise hands over
// ipMessageRequest(PHONE, address, MSG, send at once) to sms (may be null);
// only when that succeeds are IP and DATE set in settings and written to
// SLIP.INI. A Failure of the hand-over counts as not handed over; a
// Failure writing SLIP.INI passes on.
IpTick publicIpTick(PublicIpSettings& settings, const QString& address, QDate today, SmsHandover* sms);
