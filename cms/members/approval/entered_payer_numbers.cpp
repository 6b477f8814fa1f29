/*
 * Decides which payer number a newly entered member takes, or why the entry is refused, from the
 * registration the journal holds for the customer or the account and holder. The journal readers
 * are made at the first question and kept for later ones.
 */
#include "cms/members/approval/entered_payer_numbers.h"

#include "foundation/routines/text_routines.h"

using namespace Qt::StringLiterals;

EnteredPayerNumbers::EnteredPayerNumbers(QString dataFolder, std::function<bool(const QString& customer)> hasMember)
    : m_dataFolder(std::move(dataFolder)), m_hasMember(std::move(hasMember)) {}

EnteredPayer EnteredPayerNumbers::payerFor(const QString& customer, const QString& given, const QString& account,
                                           const QString& holder) {
  if (!m_rows) {
    m_rows.emplace(m_dataFolder);
    m_days.emplace(m_dataFolder);
  }
  const QString typed = xIsBlank(given) ? QString() : given.trimmed();
  const std::optional<HeldRegistration> held = m_rows->registrationFor(customer, account, holder, *m_days);
  if (!held) return {typed, {}};
  const QString payer = held->key.payer;
  if (held->customer == customer.trimmed()) {
    // If the bank holds 100, a blank or 100 gives 100, while 200 is refused because both numbers
    // would be withdrawn.
    if (typed.isEmpty() || typed == payer) return {payer, {}};
    return {{},
            u"고객번호 %1의 회원은 은행에 납부자번호 %2(으)로 등록되어 있어 다른 번호 %3(으)로 다시 등록할 수 없습니다(두 "
            u"번호로 출금됨). 납부자번호를 비우거나 %2(으)로 입력하십시오"_s.arg(customer.trimmed(), payer, typed)};
  }
  // Another customer's registration of the account: a second member paying
  // from it stands beside a member the table holds.
  if (m_hasMember(held->customer)) return {typed, {}};
  return {{},
          u"계좌 %1 (예금주 %2)은(는) 고객번호 %3의 회원으로 은행에 납부자번호 %4(으)로 등록되어 있습니다. 같은 회원이면 "
          u"고객번호 %3(으)로 다시 입력하십시오(새 번호로 등록하면 두 번 출금됨)"_s.arg(
              QString(account).remove(u' '), holder.trimmed(), held->customer, payer)};
}
