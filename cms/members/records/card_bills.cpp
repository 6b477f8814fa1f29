/*
 * Joins a bill's month, payer number and discriminator with bars into one text, and splits such a
 * text again to open the month's bill table and seek the bill in it.
 */
#include "cms/members/records/card_bills.h"

#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "platform/dbf/table.h"

#include <QStringList>

QString cardBillDocument(const QString& period, const QString& payerNo, const QString& discriminator) {
  return period + u'|' + payerNo.trimmed() + u'|' + discriminator.trimmed();
}

bool seekCardBill(const QString& dataFolder, const QString& document, dbf::Table& bills) {
  const QString period = cardBillPeriod(document);
  // Returns before the open, so bills stays as it was handed in.
  if (period.size() != 6) return false;
  xOpenBillM(dataFolder, bills, true, false, period);
  bills.setOrder(bills.orderOf(u"BCMS02"));
  return seekCardBillIn(bills, document);
}

QString cardBillPeriod(const QString& document) { return document.section(u'|', 0, 0); }

bool seekCardBillIn(dbf::Table& bills, const QString& document) {
  // The key is 17 wide: "P1" with nine blanks, then "000001". A missing part is sought as blanks.
  const QStringList parts = document.split(u'|');
  return bills.seek(xPadRight(parts.value(1), 11) + xPadRight(parts.value(2), 6));
}
