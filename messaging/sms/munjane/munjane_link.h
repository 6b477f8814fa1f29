#pragma once

#include "messaging/sms/munjane/munjane_requests.h"
#include "messaging/sms/web/sms_web_link.h"

// The link of provider 5, Munjane (the screen TFormSLSmsMunjane), the
// provider a PC without settings sends through: HTTP form posts to its web
// host (SmsSite::Munjane), MMS pictures uploaded by a multipart post. It
// logs in before every send and every page, carrying the client identifier
// the login returns; the account, "ask before sending" and "leave repeats
// out" are read from the settings at each login. A group goes in batches of
// up to 500 numbers with one message; every batch the provider refuses is
// named in the summary. Without the host's address in the settings it says
// so and sends nothing.
class MunjaneLink : public SmsWebLink {
 public:
  MunjaneLink() : SmsWebLink(5, SmsSite::Munjane) {}

  SmsScreenProfile profile() const override { return munjaneScreenProfile(); }
  bool prepareShow(SmsLinkHost& host) override;

  bool login(SmsLinkHost& host, bool announce) override;
  std::optional<SmsBalance> refreshBalance(SmsLinkHost& host) override;
  QString balanceReport() const override;
  void runCommand(SmsCommand command, SmsLinkHost& host) override;

  bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) override;
  SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) override;
  bool beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) override;
  SmsSendResult sendBatch(const SmsOutgoing& message, const QStringList& phones) override;
  QString groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const override;

 private:
  std::optional<QString> uploadPicture(const QString& picture) const;

  QString m_clientId;
  MunjaneBalance m_balance;
  QString m_groupPicture;  // the stored name of the picture of the group being sent
  int m_batches = 0;       // batches of the group being sent, so far
};
