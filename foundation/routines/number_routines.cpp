#include "foundation/routines/number_routines.h"

#include <cmath>

#include "platform/failure.h"
#include "foundation/routines/text_routines.h"

namespace {

bool numberRoutinesIsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

}  // namespace

int xToInt(QStringView s) {
  if (xIsBlank(s)) return 0;
  QString t = trimSpaceAndControls(s);
  if (const qsizetype dot = t.indexOf(u'.'); dot >= 0) t.truncate(dot);
  QString kept;
  for (qsizetype i = 0; i < t.size(); ++i)
    if (numberRoutinesIsDigit(t[i]) || (i == 0 && t[i] == u'-')) kept += t[i];
  if (kept.isEmpty() || kept == u"-") return 0;
  bool ok = false;
  const int value = kept.toInt(&ok, 10);
  if (!ok)
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("'%1'은(는) 정수로 다룰 수 있는 범위(-2147483648 ~ 2147483647)를 "
                                 "벗어난 숫자입니다.")
                      .arg(s));
  return value;
}

double xStrToFloat(QStringView s) {
  QString t = trimSpaceAndControls(s);
  t.remove(u',');
  bool ok = false;
  const double value = t.toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0.0;
}

QString xNextCode(QStringView code) {
  const QString t = trimSpaceAndControls(code);
  if (t.isEmpty()) return QStringLiteral("1");
  qsizetype start = t.size();
  while (start > 0 && numberRoutinesIsDigit(t[start - 1])) --start;
  if (start == t.size()) return (t.size() == code.size() ? t.sliced(1) : t) + u'1';

  // The carry runs through every digit of the run, however long: counting
  // only part of a long run would let "2199999999" turn back to a lower code.
  QString run = t.sliced(start);
  qsizetype i = run.size();
  while (i > 0 && run[i - 1] == u'9') run[--i] = u'0';
  if (i == 0)
    run.prepend(u'1');
  else
    run[i - 1] = QChar(run[i - 1].unicode() + 1);
  return t.first(start) + run;
}

QString xNumberToKorean(qint64 n) {
  static constexpr QStringView kUnits[] = {u"",   u"십", u"백", u"천", u"만",
                                           u"십", u"백", u"천", u"억", u"십"};
  static constexpr QStringView kDigits[] = {u"",   u"일", u"이", u"삼", u"사",
                                            u"오", u"육", u"칠", u"팔", u"구"};
  constexpr int kPlaces = 10;
  quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
  int digit[kPlaces];
  for (int& d : digit) {
    d = int(magnitude % 10);
    magnitude /= 10;
  }

  QString out;
  for (int p = 0; p < kPlaces; ++p) {
    const int d = digit[p];
    if (p == 4 && d == 0 && (digit[5] || digit[6] || digit[7])) {
      out.prepend(u"만");
    } else if (p == 8 && d == 0 && digit[9]) {
      out.prepend(u"억");
    } else if (d > 0) {
      // 십, 백 and 천 stand alone for a 1 ("천만", not "일천일만"); 만, 억 and
      // the 십 of 억 keep their digit.
      const bool unitAlone = d == 1 && p != 0 && p != 4 && p < 8;
      out.prepend(kUnits[p]);
      if (!unitAlone) out.prepend(kDigits[d]);
    }
  }
  if (out.isEmpty()) out = QStringLiteral("영");
  if (n < 0) out.prepend(u'-');
  return out;
}

qint64 xVatOf(qint64 amount) {
  // The supply value rounds 10 * amount / 11 up, so the VAT part is
  // floor(amount / 11). The half-to-even rounding of the supply value only
  // meets an exact half at multiples of 11, where 10 * amount / 11 is even
  // and the half goes down to it: no exception to the rule above. A minus
  // amount (a return) is the mirror of its plus amount.
  if (amount >= 0) return amount / 11;
  // -amount / 11, computed from -(amount + 1), which cannot overflow.
  const qint64 below = -(amount + 1);
  return -(below / 11 + (below % 11 == 10 ? 1 : 0));
}
