/*
 * Turns the withdrawal batches into finished grid texts, reading from the top of the table until
 * it ends or the limit is reached. The table is opened anew on each call, so nothing is kept
 * between calls.
 */
#include "cms/billing/bills/batch_list.h"

#include "cms/billing/bill_amounts.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

namespace {

// amount and count are field names, not values; both are read from the row the cursor stands on.
QString amountAndCount(const dbf::Table& batches, QStringView amount, QStringView count) {
  const auto value = [&](QStringView name) { return static_cast<qint64>(batches.number(name)); };
  return amountInMask(value(amount), u"999,999,999") + QStringLiteral(" ( ") + amountInMask(value(count), u"9,999") +
         QStringLiteral(" )");
}

}  // namespace

QList<QStringList> CashBillBatchList(const QString& dataFolder) {
  dbf::Table batches;
  xOpenSLCMSB(dataFolder, batches, false, false);
  QList<QStringList> rows;
  for (batches.goTop(); !batches.eof() && rows.size() < kBatchListLimit; batches.skip()) {
    // rows.size() still counts only the earlier rows here, so the first batch is numbered 1,
    // padded to "   1".
    rows.append({xPadLeft(QString::number(rows.size() + 1), 4), u' ' + batches.text(u"SLCMSB01"),
                 u' ' + batches.text(u"SLCMSB03"), amountAndCount(batches, u"SLCMSB12", u"SLCMSB11"),
                 amountAndCount(batches, u"SLCMSB22", u"SLCMSB21"), amountAndCount(batches, u"SLCMSB42", u"SLCMSB41"),
                 u' ' + batches.text(u"SLCMSB08"), u' ' + batches.text(u"SLCMSB09")});
  }
  return rows;
}
