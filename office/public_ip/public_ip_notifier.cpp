/*
 * Turns a web page's text into an IPv4 address and decides whether that address is due for an SMS.
 * publicIpTick compares the fetched address with the stored address and date, hands over a request
 * and records the new pair only once the hand-over succeeds. The caller's settings carry this
 * state from tick to tick.
 */
#include "office/public_ip/public_ip_notifier.h"

#include "platform/failure.h"
#include "platform/net/http_client.h"

namespace {

// Dates are compared as text, and the screen's SaveSettings spells the same format itself. The two
// must stay alike, or a saved date never matches today.
const QString kDateFormat = QStringLiteral("yyyy.MM.dd");

}  // namespace

bool isIpAddress(QStringView text) {
  const QList<QStringView> parts = text.split(u'.');
  if (parts.size() != 4) return false;
  for (QStringView part : parts) {
    // Three digits at most keep toInt in range; the empty check refuses "1..2.3".
    if (part.isEmpty() || part.size() > 3) return false;
    for (QChar c : part)
      if (c < u'0' || c > u'9') return false;
    if (part.toInt() > 255) return false;
  }
  return true;
}

QString addressInAnswer(const QByteArray& page) {
  QByteArray text = page;
  if (const qsizetype colon = text.indexOf(':'); colon >= 0) text = text.mid(colon + 1);
  if (const qsizetype bracket = text.indexOf('<'); bracket >= 0) text = text.left(bracket);
  // An address is ASCII; anything else is refused below, whatever it decodes to.
  const QString address = QString::fromLatin1(text.trimmed());
  return isIpAddress(address) ? address : kNoAddress;
}

QString FetchPublicIP(const QUrl& page) {
  try {
    return addressInAnswer(net::httpGet(page, {std::chrono::seconds(10), {}}));
  } catch (const Failure&) {
    // No network or a failed page: the tick does nothing and the screen shows "ERROR".
    return kNoAddress;
  }
}

TxSMS ipMessageRequest(const QString& phone, const QString& address, const QString& message, bool sendAtOnce) {
  TxSMS request;
  request.Mode = QStringLiteral("P");
  request.Name1 = QStringLiteral("원격");
  request.Phone1 = phone;
  request.Message = address + QStringLiteral("\r\n") + message;
  request.Sender = phone;
  request.SendNow = sendAtOnce;
  return request;
}

IpTick publicIpTick(PublicIpSettings& settings, const QString& address, QDate today, SmsHandover* sms) {
  if (address == kNoAddress) return IpTick::NoAddress;
  const QString day = today.toString(kDateFormat);
  if (address == settings.IP && settings.DATE == day) return IpTick::AlreadyNotified;
  bool handedOver = false;
  if (sms) {
    try {
      handedOver = sms->SmsPrepare(ipMessageRequest(settings.PHONE, address, settings.MSG, true));
    } catch (const Failure&) {
      // The provider screens report their own failures; here it only means "not sent".
    }
  }
  if (!handedOver) return IpTick::NotHandedOver;
  settings.IP = address;
  settings.DATE = day;
  saveNotifiedAddress(settings);
  return IpTick::Notified;
}
