/*
 * Builds the filter texts that the log's table takes through setFilter. Two functions also touch
 * the table: memoRowsFilter walks its rows to turn a memo search into record numbers, and
 * frontSeekFilter puts the view's filter on it first when the scope is the memo. A search that can
 * match nothing gives ".F." and not an empty text, because an empty filter shows the whole log.
 */
#include "organiser/front/front_filters.h"

#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/routines/text_routines.h"

namespace {

constexpr int kCodeWidth = 10;
constexpr int kPhoneWidth = 14;
constexpr int kShortestNumber = 7;

QString withoutBlanks(QString text) { return text.remove(u' '); }

}  // namespace

QString frontViewFilter(FrontView view) {
  switch (view) {
    case FrontView::Open: return QStringLiteral("SLFRONT77 <> \"완료\"");
    case FrontView::Done: return QStringLiteral("SLFRONT77 = \"완료\"");
    case FrontView::All: break;
  }
  return {};
}

QString sameCustomerFilter(const QString& customerNo) {
  return dbf::quoteLiteral(xPadRight(customerNo, kCodeWidth)) + QStringLiteral(" = SLFRONT10");
}

bool isSearchablePhone(const QString& phone, const QString& mobile) {
  // The two numbers count together, dashes included: "02-1234" alone has 7 characters and passes,
  // a mobile of "01" beside a blank phone has 2 and does not.
  return (phone + mobile).trimmed().size() >= kShortestNumber;
}

QString samePhoneFilter(const QString& phone, const QString& mobile) {
  QStringList parts;
  if (!phone.trimmed().isEmpty())
    parts << QStringLiteral("( %1 = SLFRONT05 )").arg(dbf::quoteLiteral(xPadRight(phone, kPhoneWidth)));
  // A mobile of "01" alone is the new entry's preset, not a number.
  if (mobile.trimmed().size() > 2)
    parts << QStringLiteral("( %1 = SLFRONT12 )").arg(dbf::quoteLiteral(xPadRight(mobile, kPhoneWidth)));
  return parts.isEmpty() ? QStringLiteral(".F.") : parts.join(QStringLiteral(" .or. "));
}

QString memoRowsFilter(dbf::Table& table, const QString& text) {
  // 0 stands for a cursor past the end, which has no row to go back to.
  const qint64 shown = table.eof() ? 0 : table.recNo();
  QStringList rows;
  for (table.goTop(); !table.eof(); table.skip())
    if (table.text(u"SLFRONT88").contains(text)) rows << QStringLiteral("RECNO() = %1").arg(table.recNo());
  if (shown > 0) table.go(shown);
  return rows.isEmpty() ? QStringLiteral(".F.") : rows.join(QStringLiteral(" .or. "));
}

QString frontSeekFilter(FrontSeekScope scope, const QString& text, const QString& viewFilter, dbf::Table& table) {
  QString expression;
  switch (scope) {
    case FrontSeekScope::CustomerPhoneSubject:
      expression = dbf::quoteLiteral(withoutBlanks(text).remove(u'-')) + QStringLiteral(" $ SLFRONT65");
      break;
    case FrontSeekScope::Date:
      expression = dbf::quoteLiteral(text.trimmed()) + QStringLiteral(" $ SLFRONT01");
      break;
    case FrontSeekScope::Counsellor:
      expression = dbf::quoteLiteral(withoutBlanks(text)) + QStringLiteral(" $ SLFRONT03");
      break;
    case FrontSeekScope::Memo:
      table.setFilter(viewFilter);
      // The brackets keep the record numbers together: .and. binds tighter than .or., so without
      // them the view's condition would apply to the last number only.
      expression = QStringLiteral("( ") + memoRowsFilter(table, withoutBlanks(text)) + QStringLiteral(" )");
      break;
  }
  if (!viewFilter.isEmpty()) expression += QStringLiteral(" .and. ") + viewFilter;
  return expression;
}
