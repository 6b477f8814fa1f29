#pragma once

#include "messaging/sms/sender/sms_provider_link.h"

#include "platform/vendor/sms_components.h"

#include <memory>

// The link of provider 3, Namoonet (the screen TFormSLSmsNamooCall), over
// the provider's server (vendor/sms_components.h). Showing reads the
// account and the recharge switch (UserCash), tests that the server's
// library is in the program folder and registered (offering to register
// it), and creates the server object, which lives until the screen closes;
// only then does the screen log in. The login names the agency by the
// agent code and partner key of the secret store.
//
// A message goes as its counted text (lines padded to 16 bytes); one of
// more than 80 bytes is refused, not cut. A group goes one entry at a
// time without a balance test; a group whose message is too long is
// refused before anything is sent. Without the server, its commands (send,
// balance, results, recharge) stay off, and say so when run all the same.
class NamoonetLink : public SmsProviderLink {
 public:
  explicit NamoonetLink(vendor::SmsComponents& components = vendor::systemSmsComponents());
  ~NamoonetLink() override;

  SmsScreenProfile profile() const override { return namoonetScreenProfile(); }
  QString caption() const override;

  bool prepareShow(SmsLinkHost& host) override;
  void screenClosed() override;

  bool login(SmsLinkHost& host, bool announce) override;
  QString accountId() const override { return m_shownId; }
  // The screen's own repeat box decides.
  bool skipRepeats() const override { return true; }
  bool commandAllowed(SmsCommand command) const override;
  std::optional<SmsBalance> refreshBalance(SmsLinkHost& host) override;
  QString balanceReport() const override;
  void runCommand(SmsCommand command, SmsLinkHost& host) override;

  bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) override;
  SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) override;
  bool beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) override;
  QString groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const override;

  bool LoginTried() const { return m_loginTried; }
  bool hasServer() const { return m_server != nullptr; }

 private:
  // The registration test of showing; false when the library is missing.
  bool registrationHolds(SmsLinkHost& host);
  void registerOnDemand(SmsLinkHost& host);
  // The server; nullptr, after telling host, when there is none.
  vendor::NamoonetServer* server(SmsLinkHost& host) const;

  vendor::SmsComponents& m_components;
  std::unique_ptr<vendor::NamoonetServer> m_server;
  QString m_id;
  QString m_password;
  QString m_shownId;
  SmsBalance m_balance;
  bool m_rechargeAllowed = false;
  bool m_loginTried = false;
};
