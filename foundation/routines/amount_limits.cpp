/*
 * Computes field limits, words the refusal of an amount beyond them, and reads typed amounts
 * strictly, giving no value rather than a partial one.
 */
#include "foundation/routines/amount_limits.h"

#include "foundation/routines/mask_routines.h"

#include <limits>

qint64 amountLimitOfWidth(int width, bool negative) {
  qint64 limit = 1;
  // Width 3 gives 999 without a sign and 99 with one.
  for (int place = negative ? 1 : 0; place < width; ++place) limit *= 10;
  return limit - 1;
}

qint64 cappedLimit(qint64 limit, qint64 cap) { return cap > 0 && cap < limit ? cap : limit; }

QString amountLimitProblem(const QString& what, qint64 value, qint64 limit) {
  if (value >= -limit && value <= limit) return QString();
  const auto won = [](qint64 amount) { return wholeAmountText(amount) + u'원'; };
  return QStringLiteral("%1의 최대범위(%2)를 넘어섰습니다: %3").arg(what, won(limit), won(value));
}

std::optional<qint64> readWholeAmount(QStringView text) {
  QStringView rest = text.trimmed();
  const bool negative = rest.startsWith(u'-');
  if (negative) rest = rest.sliced(1);
  if (const qsizetype point = rest.indexOf(u'.'); point >= 0) {
    for (QChar c : rest.sliced(point + 1))
      if (c != u'0') return std::nullopt;
    rest = rest.first(point);
  }
  qint64 value = 0;
  bool digit = false;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    const QChar c = rest[i];
    // Grouping is not checked, so "1,2,3" reads as 123; a comma at either end is refused.
    if (c == u',' && digit && i + 1 < rest.size()) continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    // Leaves room for value * 10 + 9 whatever digit follows, so the very largest 64-bit numbers
    // are refused too.
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
    digit = true;
  }
  if (!digit) return std::nullopt;
  return negative ? -value : value;
}
