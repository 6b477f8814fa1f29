/*
 * Carries a ledger row between the table's cursor and a TransactionEntry, and turns whole won into
 * display text and back. Reading and writing both act on the current row, so the caller must
 * position the cursor first. Numbers pass through text in both directions, which keeps every digit
 * of a 64-bit value.
 */
#include "companies/transactions/transaction_entry.h"

#include "platform/dbf/table.h"
#include "foundation/routines/mask_routines.h"
#include "foundation/routines/text_routines.h"

namespace {

// A mask of digits nines in groups of three: "9,999" for 4.
QString groupedMask(qsizetype digits) {
  // Built from the right: for 4 digits it grows "9", "99", "999", then a comma goes in front
  // before the fourth nine, giving "9,999".
  QString mask;
  for (qsizetype i = 0; i < digits; ++i) {
    if (i > 0 && i % 3 == 0) mask.prepend(u',');
    mask.prepend(u'9');
  }
  return mask;
}

}  // namespace

TransactionEntry readTransaction(const dbf::Table& ledger) {
  TransactionEntry entry;
  entry.date = ledger.text(u"SLLST02");
  entry.item = ledger.text(u"SLLST03").trimmed();
  entry.note = ledger.text(u"SLLST09").trimmed();
  entry.price = transactionMoney(ledger, u"SLLST10");
  entry.vat = transactionMoney(ledger, u"SLLST12");
  entry.quantity = transactionMoney(ledger, u"SLLST11");
  entry.amount = transactionMoney(ledger, u"SLLST04");
  entry.deposit = transactionMoney(ledger, u"SLLST06");
  entry.receivable = transactionMoney(ledger, u"SLLST05");
  entry.memo = ledger.text(u"SLLST88");
  return entry;
}

void writeTransaction(dbf::Table& ledger, const TransactionEntry& entry, const QString& ownerKey,
                      const QString& ownerKind) {
  ledger.setText(u"SLLST01", ownerKey);
  ledger.setText(u"SLLST02", entry.date);
  ledger.setText(u"SLLST03", entry.item);
  ledger.setText(u"SLLST09", entry.note);
  setTransactionMoney(ledger, u"SLLST04", entry.amount);
  setTransactionMoney(ledger, u"SLLST05", entry.receivable);
  setTransactionMoney(ledger, u"SLLST06", entry.deposit);
  setTransactionMoney(ledger, u"SLLST10", entry.price);
  setTransactionMoney(ledger, u"SLLST11", entry.quantity);
  setTransactionMoney(ledger, u"SLLST12", entry.vat);
  ledger.setText(u"SLLST13", ownerKind);
  ledger.setText(u"SLLST88", entry.memo);
}

qint64 transactionMoney(const dbf::Table& ledger, QStringView field) {
  // A text that is not a whole number also gives 0, because toLongLong returns 0 when it cannot
  // convert.
  return ledger.text(field).trimmed().toLongLong();
}

void setTransactionMoney(dbf::Table& ledger, QStringView field, qint64 value) {
  // As text: a double would round amounts past 2^53.
  ledger.setText(field, QString::number(value));
}

// Grouping commas are dropped before the conversion, so "-1,234" gives -1234.
qint64 wonOfText(QStringView text) { return xDigitsOnly(text, true).toLongLong(); }

QString wonText(qint64 value, QStringView mask) {
  const QString digits = QString::number(value);
  // The minus sign takes no place among the nines. For -1234567 needed is 7, more than the six of
  // "999,999", so the mask becomes "9,999,999".
  const qsizetype needed = digits.size() - (value < 0 ? 1 : 0);
  if (mask.count(u'9') >= needed) return xFormatMask(digits, mask);
  return xFormatMask(digits, groupedMask(needed));
}
