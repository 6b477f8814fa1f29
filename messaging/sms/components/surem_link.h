#pragma once

#include "messaging/sms/sender/sms_provider_link.h"

#include "platform/vendor/sms_components.h"

#include <memory>

// The link of providers 1 and 2, Surem (the screen TFormSLSmsSuremCall),
// over the provider's SMS and MMS servers (vendor/sms_components.h). The
// provider number chosen by the request picks the account (UserSID or
// UserMID), the caption and the pages. Showing tests the servers'
// registration (and offers to register them); while they are not
// registered, the screen shows without a login and its provider commands
// stay off. A login reads the account and the two sending options; the
// first attempt with an ID and a password is the last one a send makes
// for itself. SMS go in pieces of 88 bytes, each after the first paced by
// smsWaitForPiece; an MMS goes in one call. A group the balance does not
// pay for is refused before anything is sent; so is any group while the
// price of a message is unknown (0).
//
// The servers are reached at their first call; a server that cannot be
// reached throws Failure, which ends the command.
class SuremLink : public SmsProviderLink {
 public:
  explicit SuremLink(vendor::SmsComponents& components = vendor::systemSmsComponents());
  ~SuremLink() override;

  SmsScreenProfile profile() const override { return suremScreenProfile(); }
  QString caption() const override;

  void providerChosen(const QString& providerNo) override;
  bool prepareShow(SmsLinkHost& host) override;

  bool login(SmsLinkHost& host, bool announce) override;
  QString accountId() const override { return m_shownId; }
  bool skipRepeats() const override { return m_skipRepeats; }
  std::optional<SmsBalance> refreshBalance(SmsLinkHost& host) override;
  QString balanceReport() const override;
  void runCommand(SmsCommand command, SmsLinkHost& host) override;

  bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) override;
  SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) override;
  bool beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) override;
  QString groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const override;

  bool LoginTried() const { return m_loginTried; }

 private:
  bool secondProvider() const { return m_providerNo != u"1"; }
  vendor::SuremSmsServer& smsServer();
  vendor::SuremMmsServer& mmsServer();
  // The registration test of one server; false when it is still missing.
  bool registered(const char* progId, const char* library, SmsLinkHost& host);
  void registerOnDemand(const char* progId, const char* library, SmsLinkHost& host);
  SmsBalance balance() const;
  int sendSms(const SmsOutgoing& message, const SmsAddressee& to);
  int sendMms(const SmsOutgoing& message, const SmsAddressee& to);

  vendor::SmsComponents& m_components;
  std::unique_ptr<vendor::SuremSmsServer> m_sms;
  std::unique_ptr<vendor::SuremMmsServer> m_mms;
  QString m_providerNo = QStringLiteral("1");
  QString m_id;
  QString m_password;
  QString m_shownId;
  QString m_loginCode;
  vendor::SuremAccountState m_state;
  bool m_loginTried = false;
  bool m_askBeforeSend = false;
  bool m_skipRepeats = true;
};
