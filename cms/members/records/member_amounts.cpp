/*
 * Checks a monthly amount, both limits included; an empty text means accepted.
 */
#include "cms/members/records/member_amounts.h"

QString monthlyAmountRefusal(qint64 amount) {
  if (amount >= 0 && amount <= kMaxMonthlyAmount) return {};
  return QStringLiteral("월납입액은 0원부터 9,999,999원까지 입력할 수 있습니다 (은행 신청자료는 7자리입니다)");
}
