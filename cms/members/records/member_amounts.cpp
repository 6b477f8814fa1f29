#include "cms/members/records/member_amounts.h"

#include "foundation/routines/mask_routines.h"

QString monthlyAmountRefusal(qint64 amount) {
  if (amount >= 0 && amount <= kMaxMonthlyAmount) return {};
  return QStringLiteral("월납입액은 0원부터 9,999,999원까지 입력할 수 있습니다 (은행 신청자료는 7자리입니다)");
}

QString wholeAmountText(qint64 amount, const QString& mask) {
  QString grown = mask;
  const qsizetype digits = QString::number(amount < 0 ? -amount : amount).size();
  while (grown.count(u'9') < digits) grown.prepend(QStringLiteral("999,"));
  return xFormatMask(QString::number(amount), grown);
}
