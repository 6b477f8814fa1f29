#pragma once

#include "office/callbacks/record_callbacks.h"

#include <QString>
#include <functional>

// What the member screen is handed for a member found by its unique id
// (SLCMS91): the fields a caller fills before showing it.
struct MemberAccountInfo {
  QString uniqueId;  // in; out as stored
  QString customerNo, memberName, customerInfo, managerName, extra;
  QString address1, address2, mobile, mail;
};

// Fills info for the member whose SLCMS91 is info.uniqueId: customer
// number, name, information and person in charge from SLCMS.DBF, mail
// SLCMS54, and address and mobile from the seeker address lookup (left
// empty when it is not set or does not know the customer). False, with
// info untouched, when no member has that id or the id is blank. Engine
// failures throw Failure. User-interface thread only.
using MemberAccountLookup = std::function<bool(MemberAccountInfo& info)>;

bool lookupMemberAccount(const QString& dataFolder, const LookupSeekerAddressCallback& address, MemberAccountInfo& info);
