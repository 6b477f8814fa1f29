/*
 * Holds the login state shared by the web providers' links. beginLogin must run before a send, as
 * it fills the account and the options that the accessors return; they stay as read until the next
 * login, even if the settings change.
 */
#include "messaging/sms/web/sms_web_link.h"

QString SmsWebLink::beginLogin(SmsLinkHost& host) {
  const SmsSettings settings;
  // Stored even if the login then stops; the ID shown to the user changes only with loginPosted.
  m_account = settings.account(m_provider);
  const SmsSendingOptions options = settings.sendingOptions();
  m_askBeforeSend = options.askBeforeSend;
  m_skipRepeats = options.skipRepeats;
  if (m_account.id.isEmpty() || m_account.password.isEmpty()) {
    host.tell(smsBlankAccountMessage());
    return {};
  }
  return site(host);
}

QString SmsWebLink::site(SmsLinkHost& host) const {
  const QString address = site();
  if (address.isEmpty()) host.tell(SmsSettings().siteRefusal(m_site));
  return address;
}

bool SmsWebLink::balancePays(const SmsOutgoing& message, int planned, double cash, const Prices& prices,
                             const std::function<QString(int)>& countText, SmsLinkHost& host) const {
  const SmsWebKind kind = smsWebKind(message);
  const double price = kind == SmsWebKind::Sms ? prices.sms : kind == SmsWebKind::Lms ? prices.lms : prices.mms;
  // With cash 1000 and a price of 30 the capacity is 33: a group of 33 goes, one of 34 is refused.
  const int capacity = smsCapacity(cash, price);
  if (capacity >= planned) return true;
  // "LSM" is how the message has always named the long texts.
  const QString line = kind == SmsWebKind::Sms   ? QStringLiteral("SMS 가능건수 : ")
                       : kind == SmsWebKind::Lms ? QStringLiteral("LSM 가능건수 : ")
                                                 : QStringLiteral("MMS 가능건수 : ");
  host.tell(smsShortBalanceMessage(planned, line + countText(capacity)));
  return false;
}
