/*
 * Finds a member in SLCMS by its cleaned unique id and gathers the texts the member screen needs.
 * The row is copied into a local result and the table closed before the address callback is asked
 * by customer number. The caller's info is replaced by one assignment at the end, so an early
 * return leaves it as it was.
 */
#include "cms/members/member/member_account_lookup.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

bool lookupMemberAccount(const QString& dataFolder, const LookupSeekerAddressCallback& address, MemberAccountInfo& info) {
  const QString id = trimSpaceAndControls(info.uniqueId);
  if (id.isEmpty()) return false;
  dbf::Table members;
  xOpenSLCMS(dataFolder, members, false, false);
  members.setOrder(members.orderOf(u"SLCMS91"));
  // The tag's key starts with the id; a longer id that starts the same is
  // passed over.
  bool found = members.seek(id);
  while (found && trimSpaceAndControls(members.text(u"SLCMS91")) != id) {
    members.skip();
    found = !members.eof() && members.text(u"SLCMS91").startsWith(id);
  }
  if (!found) return false;
  // extra is not filled here, so a value the caller had in it is replaced by an empty one.
  MemberAccountInfo out;
  out.uniqueId = members.text(u"SLCMS91");
  out.customerNo = members.text(u"SLCMS01");
  out.memberName = trimSpaceAndControls(members.text(u"SLCMS03"));
  out.customerInfo = trimSpaceAndControls(members.text(u"SLCMS04"));
  out.managerName = trimSpaceAndControls(members.text(u"SLCMS14"));
  out.mail = trimSpaceAndControls(members.text(u"SLCMS54"));
  members.close();
  if (SeekerAddress place; address && address(out.customerNo, place)) {
    out.address1 = place.address1;
    out.address2 = place.address2;
    out.mobile = place.mobile;
  }
  info = out;
  return true;
}
