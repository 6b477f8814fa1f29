#include "cms/members/records/member_amounts.h"

#include "foundation/routines/mask_routines.h"

QString monthlyAmountRefusal(qint64 amount) {
  if (amount >= 0 && amount <= kMaxMonthlyAmount) return {};
  return QStringLiteral("월납입액은 0원부터 9,999,999원까지 입력할 수 있습니다 (은행 신청자료는 7자리입니다)");
}

QString wholeAmountText(qint64 amount, const QString& mask) {
  const QString number = QString::number(amount);
  if (xFitsMask(number, mask)) return xFormatMask(number, mask);
  // A mask of as many digits as the amount has, in groups of three.
  const qsizetype digits = QString::number(amount < 0 ? -amount : amount).size();
  QString grown;
  for (qsizetype i = 0; i < digits; ++i) grown.prepend(i > 0 && i % 3 == 0 ? QStringLiteral("9,") : QStringLiteral("9"));
  return xFormatMask(number, grown);
}
