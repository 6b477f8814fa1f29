#pragma once

#include "messaging/sms/sender/sms_provider_link.h"
#include "messaging/sms/settings/sms_settings.h"
#include "messaging/sms/web/sms_web_sending.h"

#include <functional>

// What the links of the two web providers (M-Soft and Munjane) share: the
// account and the two options that each login reads from the settings, the
// provider's address, and the balance test before a group send. The
// provider's own requests, replies and messages are its link's.
class SmsWebLink : public SmsProviderLink {
 public:
  QString accountId() const override { return m_shownId; }
  bool skipRepeats() const override { return m_skipRepeats; }

 protected:
  // provider: the provider number (4, 5); site: its web host.
  SmsWebLink(int provider, SmsSite site) : m_provider(provider), m_site(site) {}

  // The first steps of a login: reads the account, "ask before sending"
  // and "leave repeats out" from the settings. Returns the provider's
  // address to post the login to; empty, after telling host, when the ID
  // or the password is blank or the address is not set.
  QString beginLogin(SmsLinkHost& host);
  // The login request went out: the account box names the ID from now on.
  void loginPosted() { m_shownId = m_account.id; }

  // The provider's address; empty, after telling host, when it is not set.
  QString site(SmsLinkHost& host) const;
  // The provider's address as the settings hold it (empty when not set).
  QString site() const { return SmsSettings().site(m_site); }

  const SmsAccount& account() const { return m_account; }
  bool askBeforeSend() const { return m_askBeforeSend; }

  // The prices of one message of each kind.
  struct Prices {
    double sms = 0;
    double lms = 0;
    double mms = 0;
  };
  // Whether cash pays for planned messages of the kind message goes as;
  // when it does not, host is told, with the number it does pay for as
  // countText gives it.
  bool balancePays(const SmsOutgoing& message, int planned, double cash, const Prices& prices,
                   const std::function<QString(int)>& countText, SmsLinkHost& host) const;

 private:
  int m_provider;
  SmsSite m_site;
  SmsAccount m_account;
  QString m_shownId;
  bool m_askBeforeSend = false;
  bool m_skipRepeats = true;
};
