/*
 * Fills one TTransComm from the member's row and the caller's arguments, opens the SMS sender with
 * it and logs the notice once the request is taken. Settings are loaded first because SendSingle
 * reads the switch, template and sender number from them.
 */
#include "cms/members/notices/member_sms.h"

#include "cms/members/notices/notice_sender.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

bool sendMemberSms(SmsHandover* handover, const QString& dataFolder, const QString& customerNo,
                   const QString& uniqueId, const QString& billMonth, const QString& kind, const QString& method) {
  TTransComm notice(handover);
  notice.LoadSettings();
  {
    // The inner block ends the table's life before the sender screen opens.
    dbf::Table members;
    xOpenSLCMS(dataFolder, members, false, false);
    members.setOrder(members.orderOf(u"SLCMS01"));
    if (members.seek(xPadRight(customerNo, 10))) {
      notice.CustomerInfo = members.text(u"SLCMS04");
      notice.Contract = members.text(u"SLCMS06");
      notice.CustomerName = members.text(u"SLCMS52");
      notice.Mobile = members.text(u"SLCMS53");
      // "11 Bank" leaves " Bank"; FillMessage trims the blank away.
      notice.BankName = members.text(u"SLCMS63").mid(2);  // the bank code dropped, its blank kept
      notice.AccountNo = members.text(u"SLCMS64");
      notice.Holder = members.text(u"SLCMS65");
    }
  }
  notice.MemberKey = uniqueId;
  notice.CustomerCode = customerNo;
  notice.BillMonth = billMonth;
  if (!notice.SendSingle(kind, method)) return false;
  notice.LogSend(kind, method);
  return true;
}
