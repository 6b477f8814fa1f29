#include "cms/billing/bill_amounts.h"

#include "foundation/routines/mask_routines.h"

#include <limits>

namespace {

using namespace Qt::StringLiterals;

qint64 nines(int digits) {
  qint64 value = 0;
  for (int i = 0; i < digits; ++i) value = value * 10 + 9;
  return value;
}

}  // namespace

AmountRange amountRangeOfWidth(int width) { return {-nines(width - 1), nines(width)}; }

AmountRange billAmountRange() { return amountRangeOfWidth(kBillAmountWidth); }

QString amountRangeRefusal(const QString& subject, const AmountRange& range) {
  return subject + u' ' + wholeAmountText(range.low) + u"원부터 "_s + wholeAmountText(range.high) + u"원까지입니다"_s;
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
    if (c == u',' && digit && i + 1 < rest.size()) continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
    digit = true;
  }
  if (!digit) return std::nullopt;
  return negative ? -value : value;
}
