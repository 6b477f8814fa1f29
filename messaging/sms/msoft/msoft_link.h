#pragma once

#include "messaging/sms/msoft/msoft_requests.h"
#include "messaging/sms/web/sms_web_link.h"

// The link of provider 4, M-Soft (the screen TFormSLSmsMSoftCall): HTTP
// form posts to the partner web host (SmsSite::MSoft), pictures for MMS
// uploaded beforehand by FTP to the same host. It logs in when the screen
// is shown and when asked, not before a send; the account, "ask before
// sending" and "leave repeats out" are read from the settings at each
// login. Sends SMS of up to 90 bytes, LMS ("MMS전송" without a picture)
// and MMS; a group goes one recipient at a time. Without the host's
// address in the settings it says so and sends nothing.
class MSoftLink : public SmsWebLink {
 public:
  MSoftLink() : SmsWebLink(4, SmsSite::MSoft) {}

  SmsScreenProfile profile() const override { return msoftScreenProfile(); }
  bool prepareShow(SmsLinkHost& host) override;

  bool login(SmsLinkHost& host, bool announce) override;
  std::optional<SmsBalance> refreshBalance(SmsLinkHost& host) override;
  QString balanceReport() const override;
  void runCommand(SmsCommand command, SmsLinkHost& host) override;

  bool prepareSend(SmsOutgoing& message, SmsLinkHost& host) override;
  SmsSendResult send(const SmsOutgoing& message, const SmsAddressee& to) override;
  bool beginGroup(const SmsOutgoing& message, int planned, SmsLinkHost& host) override;
  QString groupReport(const SmsOutgoing& message, const SmsGroupTally& tally) const override;

 private:
  // Uploads the picture of message; its stored name, or empty on failure
  // (with why in problem when the upload said).
  QString uploadPicture(const QString& picture, QString& problem) const;

  int m_cash = 0;
  MSoftPrices m_prices;
  QString m_groupPicture;  // the stored name of the picture of the group being sent
};
