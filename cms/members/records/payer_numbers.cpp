#include "cms/members/records/payer_numbers.h"

#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"

namespace {

constexpr int kWidth = 11;
constexpr int kDailyCount = 9999;
const QString kField = QStringLiteral("SLCMS02");

// A candidate that does not fit the field is no candidate: cut, it would be
// one that may be taken.
bool fits(const QString& candidate) { return !candidate.isEmpty() && xByteLen(candidate) <= kWidth; }

}  // namespace

PayerNumberRule sequentialPayerNumberRule() {
  // A successor too long for the field is passed on whole, to be refused:
  // xPadLeft would cut it.
  auto following = [](const QString& number) {
    const QString next = xNextCode(number);
    return xByteLen(next) > kWidth ? next : xPadLeft(next, kWidth, u'0');
  };
  return {[following](dbf::Table& members) {
            members.goBottom();
            return following(members.eof() ? QString() : members.text(kField));
          },
          following,
          QStringLiteral("납부자번호가 11자리를 넘어 새 납부자번호를 만들 수 없습니다.\r"
                         "납부자번호를 정리한 후 다시 하세요.")};
}

PayerNumberRule dailyPayerNumberRule(QDate today) {
  const QString prefix = today.toString(QStringLiteral("yyMMdd")) + u'-';
  auto counter = [prefix](int n) { return n > kDailyCount ? QString() : prefix + xIntToStrPad(n, 4, u'0'); };
  return {[counter](dbf::Table&) { return counter(1); },
          [counter, prefix](const QString& taken) { return counter(taken.mid(prefix.size()).toInt() + 1); },
          QStringLiteral("오늘 만들 수 있는 납부자번호 %1개를 모두 사용했습니다.\r"
                         "내일 다시 하세요.")
              .arg(kDailyCount)};
}

PayerNumberResult takePayerNumber(dbf::Table& members, const PayerNumberRule& rule,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write) {
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  QString candidate;
  {
    dbf::ShowDeletedRows everyRow;
    candidate = rule.first(members);
    // The whole field is sought: a short candidate is no prefix of a longer number.
    while (fits(candidate) && members.seek(xPadRight(candidate, kWidth))) candidate = rule.next(candidate);
  }
  if (!fits(candidate)) return {QString(), rule.exhausted};
  write(members, candidate);
  lock.release();
  if (members.isRecordLocked()) members.unlockRecord();
  return {candidate, QString()};
}

PayerNumberResult keepPayerNumber(dbf::Table& members, const QString& number, const QString& customer,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write) {
  CodeOrder byNumber(members, kField);
  TableLock lock(members);
  const QString key = xPadRight(number, kWidth);
  for (bool found = members.seek(key); found && !members.eof() && members.text(kField) == key; members.skip()) {
    if (members.text(u"SLCMS01") != customer)
      return {QString(), QStringLiteral("납부자번호 %1은(는) 고객번호 %2의 회원이 이미 쓰고 있습니다")
                             .arg(number.trimmed(), members.text(u"SLCMS01").trimmed())};
  }
  write(members, number);
  lock.release();
  if (members.isRecordLocked()) members.unlockRecord();
  return {number, QString()};
}
