#pragma once

#include "cms/members/member/member_account_lookup.h"

#include <QString>

class QWidget;
class TFormSLCashData;

// The lists' " 계좌정보[F3]": the member screen on the member whose unique id
// (SLCMS91) is uniqueId, with the texts lookup finds for it. A blank id is
// refused naming the maker's support line; no lookup, an id the lookup does
// not know or no member screen show "계좌정보가 존재하지 않습니다". method is
// the opener's tab ("1" to "4"), kept by the member screen. Engine failures
// of the lookup throw Failure. User-interface thread only.
void showMemberAccount(QWidget* opener, const QString& method, const QString& uniqueId,
                       const MemberAccountLookup& lookup, TFormSLCashData* screen);
