/*
 * Turns a report range into its title and its row filter. Both functions switch on the same kind,
 * so heading and rows describe the same span. The filter starts with the date term and then joins
 * each narrowing term with .and., so a row must meet all of them.
 */
#include "tax/cash_receipts/cash_receipt_lists.h"

#include "foundation/routines/text_routines.h"
#include "platform/dbf/expression.h"
#include "tax/cash_receipts/cash_receipt_records.h"

namespace {

// Only value is quoted; field and op enter the expression as they are and must be constants of the
// code.
QString term(const QString& field, const QString& op, const QString& value) {
  return QStringLiteral("( ") + field + u' ' + op + u' ' + dbf::quoteLiteral(value) + QStringLiteral(" )");
}

}  // namespace

QString cashReceiptListTitle(const QString& word, const CashReceiptListRange& range) {
  switch (range.kind) {
    case 1: return word + QStringLiteral(" ( 일별: ") + range.from + QStringLiteral(" )");
    case 2: return word + QStringLiteral(" ( 월별: ") + range.from + QStringLiteral(" )");
    default: return word + QStringLiteral(" ( 기간: ") + range.from + QStringLiteral(" ~ ") + range.to + QStringLiteral(" )");
  }
}

QString cashReceiptListCondition(const CashReceiptListRange& range) {
  const QString date = QStringLiteral("SLEC01");
  QString condition;
  switch (range.kind) {
    case 1: condition = term(date, QStringLiteral("="), range.from); break;
    // Dates compare as text, so a month needs no length: "2026.03" gives above "2026.03.00" and
    // below "2026.03.32", which takes in days 01 to 31.
    case 2:
      condition = term(date, QStringLiteral(">"), range.from + QStringLiteral(".00")) + QStringLiteral(" .and. ") +
                  term(date, QStringLiteral("<"), range.from + QStringLiteral(".32"));
      break;
    // Both ends belong to the period. Kind 0 comes here too.
    default:
      condition = term(date, QStringLiteral(">="), range.from) + QStringLiteral(" .and. ") +
                  term(date, QStringLiteral("<="), range.to);
  }
  const auto add = [&](const QString& more) { condition += QStringLiteral(" .and. ") + more; };
  // Values are padded to the stored width before comparing. Customer numbers are filled on the
  // left: "123" becomes seven blanks and "123".
  if (!range.idNo.isEmpty()) add(term(QStringLiteral("SLEC04"), QStringLiteral("="), xPadRight(range.idNo, 20)));
  if (!range.item.isEmpty()) add(term(QStringLiteral("SLEC17"), QStringLiteral("="), xPadRight(range.item, 20)));
  if (!range.customerNo.isEmpty())
    add(term(QStringLiteral("SLEC14"), QStringLiteral("="), xPadLeft(range.customerNo, 10)));
  if (range.option == u"Y") add(term(QStringLiteral("SLEC10"), QStringLiteral("="), cash_receipt::kApproved));
  // Everything but approved passes, so unsent, failed and cancelled rows are included; "A" adds no
  // term.
  if (range.option == u"N") add(term(QStringLiteral("SLEC10"), QStringLiteral("<>"), cash_receipt::kApproved));
  return condition;
}
