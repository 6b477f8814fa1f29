/*
 * Opens the member screen for a unique id: it refuses a blank id, has the lookup fill a
 * MemberAccountInfo, copies that into the screen's fields and then shows the screen. The fields
 * must be set before ShowMember, which comes last.
 */
#include "cms/members/member/member_account_show.h"

#include "foundation/widgets/dialog_owner.h"
#include "cms/members/member/member_screen.h"
#include "foundation/routines/text_routines.h"
#include "foundation/settings/maker_contacts.h"
#include "foundation/widgets/message_boxes.h"

using namespace Qt::StringLiterals;

void showMemberAccount(QWidget* opener, const QString& method, const QString& uniqueId,
                       const MemberAccountLookup& lookup, TFormSLCashData* screen) {
  MemberAccountInfo info;
  info.uniqueId = uniqueId;
  if (trimSpaceAndControls(info.uniqueId).isEmpty()) {
    xShowMsg(u"개인고유번호(SLCMS91)가 공백이라서 처리가 안됩니다.고객지원실(☏"_s + kSupportTelephone + u")로 문의하세요"_s);
    return;
  }
  // The order matters: an unset lookup is caught before it would be called.
  if (!lookup || !lookup(info) || !screen) {
    xShowMsg(u"계좌정보가 존재하지 않습니다"_s);
    return;
  }
  screen->OpenerForm = opener;
  screen->CallerMethod = method;
  // The id as the table stores it, not as the caller passed it.
  screen->UniqueId = info.uniqueId;
  screen->CustomerNo = info.customerNo;
  screen->MemberName = info.memberName;
  screen->CustomerInfo = info.customerInfo;
  screen->ManagerName = info.managerName;
  screen->Extra = info.extra;
  screen->Address1 = info.address1;
  screen->Address2 = info.address2;
  screen->Mobile = info.mobile;
  screen->Mail = info.mail;
  showInFront(screen);
  screen->ShowMember();
}
