/*
 * Describes the columns of a cash-book month's grid and how its amounts are shown. The amount
 * columns carry a function that formats the stored text, the others show theirs without one.
 */
#include "organiser/cash_book/cash_book_columns.h"

#include "foundation/routines/mask_routines.h"

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The returned function outlives this call, so it captures its own copy of pattern.
std::function<QString(const QString&)> amount(const QString& pattern) {
  return [pattern](const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString() : formatFloat(trimmed.toDouble(), pattern).trimmed();
  };
}

}  // namespace

QList<dbf::GridColumn> coinGridColumns(bool dayAlwaysYellow) {
  const auto money = amount(QStringLiteral("###,###,###"));
  // Left unset, it gives the day column no fixed colour.
  std::optional<quint32> day;
  if (dayAlwaysYellow) day = 0xFFFF00;
  return {{QStringLiteral("SLB01"), QStringLiteral("일"), kLeft, {}, day},
          {QStringLiteral("SLB02"), QStringLiteral("적 요")},
          {QStringLiteral("SLB03"), QStringLiteral("비 고")},
          {QStringLiteral("SLB12"), QStringLiteral("지 출"), kRight, money},
          {QStringLiteral("SLB11"), QStringLiteral("수 입"), kRight, money},
          {QStringLiteral("SLB13"), QStringLiteral("잔 액"), kRight, money, 0xFAEDDA},
          {QStringLiteral("SLB14"), QStringLiteral("부가세"), kRight, amount(QStringLiteral("##,###,##0"))},
          {QStringLiteral("SLB04"), QStringLiteral("기타사항")},
          {QStringLiteral("SLB05"), QStringLiteral("VAT")}};
}
