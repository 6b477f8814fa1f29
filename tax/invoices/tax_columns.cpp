/*
 * Builds a grid column whose display function turns the stored text of an amount into grouped
 * digits.
 */
#include "tax/invoices/tax_columns.h"

#include "foundation/routines/mask_routines.h"

dbf::GridColumn taxAmountColumn(const char* field, const char* title) {
  return dbf::GridColumn(QString::fromLatin1(field), QString::fromUtf8(title), Qt::AlignRight | Qt::AlignVCenter,
                         [](const QString& stored) {
                           const QString trimmed = stored.trimmed();
                           // Only blank text stays blank; a stored 0 shows as "0".
                           return trimmed.isEmpty() ? QString() : formatFloat(trimmed.toDouble(), u"###,###,##0");
                         });
}
