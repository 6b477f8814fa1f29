/*
 * Hands a list's chosen rows to the SMS or e-mail sender in group mode, keeping the list narrowed
 * only while the request is prepared.
 */
#include "office/callbacks/group_handovers.h"

#include "office/callbacks/mail_handover.h"
#include "office/callbacks/sms_handover.h"

void handOverGroupSms(SmsHandover& sms, TxSMS request, const NarrowedRun& narrowed) {
  request.Mode = QStringLiteral("A");
  // The lambda refers to the local request, so narrowed must run it before returning.
  narrowed([&] { sms.SmsPrepare(request); });
  sms.SmsShowProvider();
}

void handOverGroupMail(MailHandover& mail, MailRequest request, const NarrowedRun& narrowed) {
  request.Mode = QStringLiteral("A");
  narrowed([&] { mail.MailPrepare(request); });
}
