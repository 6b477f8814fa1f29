/*
 * Makes a member id from the customer number and settles which id a member keeps.
 */
#include "cms/members/records/member_ids.h"

QString memberIdOfCustomer(const QString& customerNo) {
  const QString number = customerNo.trimmed();
  return number.isEmpty() ? QString() : QStringLiteral("CMS") + number;
}

QString memberIdToKeep(const QString& stored, const QString& handed, const QString& customerNo) {
  // A stored id wins even over a different one handed in.
  if (!stored.trimmed().isEmpty()) return stored.trimmed();
  if (!handed.trimmed().isEmpty()) return handed.trimmed();
  return memberIdOfCustomer(customerNo);
}
