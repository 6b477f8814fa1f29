/*
 * Creates the member register and connects it to the rest of the program through callbacks and
 * table names. Other screens are looked up by name at each use instead of being stored, so the
 * register holds no pointer to them.
 */
#include "cms/members/register/member_register_host.h"

#include "cms/members/approval/approval_screen.h"
#include "cms/members/member/member_screen.h"
#include "cms/members/register/member_register_screen.h"
#include "foundation/tables/catalogue_open.h"

TFormSLCashGuestRep* createMemberRegister(QWidget* owner, std::function<QWidget*(const QString& className)> screenByName,
                                          std::function<SmsHandover*()> sms) {
  auto* reg = new TFormSLCashGuestRep(owner);
  // dynamic_cast gives null both when no screen is found and when it is of another class.
  reg->MemberScreen = [screenByName] {
    return dynamic_cast<TFormSLCashData*>(screenByName(QStringLiteral("TFormSLCashData")));
  };
  reg->ApprovalScreen = [screenByName] {
    return dynamic_cast<TFormSLCashBankQuery*>(screenByName(QStringLiteral("TFormSLCashBankQuery")));
  };
  reg->Sms = std::move(sms);
  return reg;
}

void setMemberRegisterHost(TFormSLCashGuestRep& reg, RecordCallbacks& callbacks) {
  reg.HostTable = QStringLiteral("iLM.DBF");
  reg.HostKeyField = QStringLiteral("ILM01");
  reg.HostSearchField = QStringLiteral("SLM55");
  reg.OnLookupAddress = callbacks.lookupSeekerAddressCallback();
  reg.OnJump = callbacks.jumpToRecordCallback();
  // lookup is a copy of OnLookupAddress as set two lines up, so that assignment has to come first,
  // and replacing OnLookupAddress later does not change this callback.
  reg.OnAccountInfo = [lookup = reg.OnLookupAddress](MemberAccountInfo& info) {
    return lookupMemberAccount(openerDataFolder(), lookup, info);
  };
}
