/*
 * Builds the sort captions once, on the first call, and returns that same object afterwards; a
 * caption's place decides its tag.
 */
#include "organiser/anniversaries/anniversary_sort_dialog.h"

const SortOrderLedger& anniversarySortOrders() {
  static const SortOrderLedger ledger{
      {QStringLiteral("1.관리번호순"), QStringLiteral("2.기념일자순"), QStringLiteral("3.고객성명순"),
       QStringLiteral("4.기념내용순"), QStringLiteral("5.참고사항순"), QStringLiteral("6.고객분류순"),
       QStringLiteral("7.양력일자순")},
      QStringLiteral("DMSort"),
      false,
      290,
      360};
  return ledger;
}
