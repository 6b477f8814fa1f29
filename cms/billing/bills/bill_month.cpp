/*
 * Finds out from the withdrawal batches which months are still open to change, and builds the
 * bills of such a month one collection method after another.
 */
#include "cms/billing/bills/bill_month.h"

#include "foundation/routines/date_routines.h"
#include "foundation/tables/table_openers.h"

QString billReferenceMonth(const QString& dataFolder, QDate today) {
  dbf::Table batches;
  xOpenSLCMSB(dataFolder, batches, false, false);
  batches.goTop();
  return batches.eof() ? today.toString(QStringLiteral("yyyy.MM")) : batches.text(u"SLCMSB01").left(7);
}

// Months are compared as text, which works because "yyyy.mm" has a fixed width with the year
// first. For the reference "2024.05" the bound is "2024.03", so "2024.04" is editable and
// "2024.03" is not.
bool isEditableBillMonth(const QString& shownMonth, const QString& referenceMonth, const QString& cmsMode) {
  return cmsMode != u"3" && shownMonth > xPrevMonth(xPrevMonth(referenceMonth));
}

bool CheckMonth(const BillBuildContext& context, const QString& shownMonth) {
  if (!isEditableBillMonth(shownMonth, billReferenceMonth(context.dataFolder, context.today), context.cmsMode))
    return false;
  for (const char16_t* method : {u"1", u"2", u"3", u"4"}) BuildTab(context, QString::fromUtf16(method), shownMonth);
  return true;
}
