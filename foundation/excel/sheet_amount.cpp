#include "foundation/excel/sheet_amount.h"

#include <QString>

namespace {

constexpr int kMaxAmountDigits = 18;

QStringView withoutCurrency(QStringView text) {
  text = text.trimmed();
  if (text.endsWith(u'원')) text = text.chopped(1).trimmed();
  for (QChar sign : {QChar(u'₩'), QChar(u'￦'), QChar(u'\\')})
    if (text.startsWith(sign)) return text.sliced(1).trimmed();
  return text;
}

}  // namespace

std::optional<qint64> readSheetAmount(QStringView cell) {
  QStringView rest = withoutCurrency(cell);
  const bool negative = rest.startsWith(u'-');
  if (negative) {
    rest = rest.sliced(1).trimmed();
    for (QChar sign : {QChar(u'₩'), QChar(u'￦'), QChar(u'\\')})
      if (rest.startsWith(sign)) rest = rest.sliced(1).trimmed();
  }
  if (const qsizetype point = rest.indexOf(u'.'); point >= 0) {
    for (QChar c : rest.sliced(point + 1))
      if (c != u'0') return std::nullopt;
    rest = rest.first(point);
  }
  qint64 value = 0;
  int digits = 0;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QChar c = rest[i];
    // A separator stands between digits only.
    if (c == u',' && digits > 0 && i + 1 < rest.size() && rest[i + 1].isDigit()) continue;
    if (c < u'0' || c > u'9' || ++digits > kMaxAmountDigits) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}
