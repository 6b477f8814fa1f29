/*
 * Decides, without touching a table, what the month build does with a member and its bill. In the
 * first pass admitsMember lets a member in, applyMemberToBill copies its data and works out the
 * due amount, and memberArrears derives the member's arrears from that bill. In the second pass
 * applyBillRules plans, holds or stops the row by a chain of rules in which the first that applies
 * wins. The skip and protection sets differ by method and keep the passes from reworking bills
 * that are already settled.
 */
#include "cms/billing/bills/bill_rules.h"

#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"

#include <QStringList>

namespace {

bool in(const QString& state, std::initializer_list<QStringView> set) {
  for (const QStringView s : set)
    if (state == s) return true;
  return false;
}

bool skippedInPass1(const QString& method, const QString& state) {
  // Method "1" is never skipped here, so its paid bills still go through the admission rule.
  return method != u"1" && bill_state::isPaid(state);
}

// Bars only the copying of texts, state and monthly amount; applyMemberToBill still refreshes the
// due amount, BCMS52 and BCMS91 of a protected bill.
bool copyProtected(const QString& method, const QString& state) {
  if (method == u"2") return in(state, {bill_state::kWithdrawn, bill_state::kCollected, bill_state::kCancelled});
  if (method == kCardMethod) return bill_state::isPaid(state);
  return in(state, {bill_state::kWithdrawn, bill_state::kCollected, bill_state::kReceived, bill_state::kCancelled});
}

bool skippedInPass2(const QString& method, const QString& state) {
  // A deleted extra withdrawal stays deleted: the start-month and maturity
  // rules below would plan it for withdrawal again.
  if (state == bill_state::kExtraDeleted) return true;
  if (method == u"2" || method == kCardMethod) return bill_state::isPaid(state);
  return in(state, {bill_state::kWithdrawn, bill_state::kCollected, bill_state::kReceived, bill_state::kCarried,
                    bill_state::kPrevious});
}

// Stopped: excluded, with nothing due.
void stop(BillRow& bill, const QString& words) {
  bill.BCMS79 = words;
  bill.BCMS21 = bill_state::kStopped;
  bill.BCMS20 = QStringLiteral("0");
  bill.BCMS13 = 0;
  bill.BCMS96 = 0;
}

// Held: excluded, amounts kept.
void hold(BillRow& bill, const QString& words) {
  bill.BCMS79 = words;
  bill.BCMS21 = bill_state::kOnHold;
  bill.BCMS20 = QStringLiteral("0");
}

// The account rule of method; true when the row passes it.
bool passesAccountRule(BillRow& bill, const QString& method, const QString& state) {
  // These words end up in BCMS79 and carry the failing state, for example 계좌상태13.
  const QString words = QStringLiteral("계좌상태") + state;
  if (method == u"1") {
    if (state == u"11") return true;
    // These account states keep the amounts on the bill; a state outside this list, other than
    // "11", also clears the arrears and the due.
    if (in(state, {u"U1", u"D1", u"U2", u"D2", u"13"}))
      hold(bill, words);
    else
      stop(bill, words);
    return false;
  }
  if (method == u"2") {
    if (state == u"1") return true;
    stop(bill, QStringLiteral("등록회원아님(") + state + u')');
    return false;
  }
  if (method == kCardMethod) {
    if (state == u"1") return true;
    hold(bill, words);
    return false;
  }
  return true;
}

}  // namespace

QString billAccountStateField(const QString& method) {
  if (method == u"1") return QStringLiteral("SLCMS21");
  if (method == u"2") return QStringLiteral("SLCMS61");
  if (method == kCardMethod) return QStringLiteral("SLCMS71");
  return QStringLiteral("SLCMS81");
}

bool admitsMember(const QString& method, const QString& cmsMode, const QString& currentState,
                  const QString& accountState) {
  if (skippedInPass1(method, currentState)) return false;
  if (method == u"1") {
    // Outside mode "1" the account state alone decides. In mode "1" a bill already withdrawn,
    // collected or received gets its member in whatever the account state is.
    if (cmsMode != u"1") return accountState == u"11";
    return in(currentState, {bill_state::kWithdrawn, bill_state::kCollected, bill_state::kReceived}) ||
           in(accountState, {u"11", u"13", u"U1", u"U2", u"D1", u"D2"});
  }
  if (method == u"2") return true;
  return accountState == u"1";
}

void applyMemberToBill(BillRow& bill, const QString& method, const QString& currentState,
                       const QString& previousState, qint64 arrears, const BillMember& member, bool refreshAmount) {
  if (!copyProtected(method, currentState)) {
    bill.BCMS06 = member.SLCMS06;
    bill.BCMS02 = member.SLCMS02;
    bill.BCMS31 = member.SLCMS31;
    bill.BCMS51 = member.SLCMS51;
    if (previousState == bill_state::kReceived)
      bill.BCMS21 = bill_state::kPrevious;
    else if (currentState == bill_state::kPrevious)
      bill.BCMS21 = bill_state::kPlanned;
    if (refreshAmount) bill.BCMS07 = member.SLCMS07;
  }
  if (!bill_state::isPaid(currentState)) bill.BCMS13 = arrears;
  // Must follow the updates of BCMS07 and BCMS13 above: 30000 monthly, 10000 arrears and 500 in
  // BCMS97 give 40500.
  bill.BCMS96 = bill.BCMS07 + bill.BCMS13 + bill.BCMS97;
  bill.BCMS52 = member.SLCMS23;
  bill.BCMS91 = member.SLCMS91;
}

qint64 memberArrears(const QString& currentState, const BillRow& bill, qint64 arrears, const QString& arrearsMode) {
  if (currentState == bill_state::kWithdrawn) return 0;
  // What remains of the due after a collection: 50000 due with 20000 in BCMS98 leaves 30000.
  if (currentState == bill_state::kCollected) return bill.BCMS96 - bill.BCMS98;
  if (currentState == bill_state::kFailed || arrearsMode == u"2") return bill.BCMS96;
  return arrears;
}

void applyBillRules(BillRow& bill, const QString& method, const BillMember& member, const QString& shownMonth) {
  // State and due are taken as the row came in, since the rules below overwrite BCMS21 and BCMS96.
  const QString state = bill.BCMS21;
  const qint64 due = bill.BCMS96;
  if (bill.BCMS51 != member.SLCMS51) {
    stop(bill, QStringLiteral("수납방식") + member.SLCMS51);
    return;
  }
  if (skippedInPass2(method, state)) return;
  if (!passesAccountRule(bill, method, member.accountState)) return;
  // Months are "yyyy.mm" texts, so comparing them as text gives calendar order. In the start month
  // arrears are dropped, and the cap, last month and amount rules further down are not reached.
  if (shownMonth == bill.BCMS31) {
    bill.BCMS21 = bill_state::kPlanned;
    bill.BCMS20 = QStringLiteral("1");
    bill.BCMS13 = 0;
    bill.BCMS96 = bill.BCMS07 + bill.BCMS97;
  } else if (shownMonth < bill.BCMS31) {
    stop(bill, QStringLiteral("출금시작 ") + bill.BCMS31);
  } else if ((member.SLCMS15 > 0 && bill.BCMS96 + member.SLCMS16 > member.SLCMS15) || member.SLCMS32 < shownMonth) {
    bill.BCMS79 = QStringLiteral("출금만기");
    bill.BCMS21 = bill_state::kPlanned;
    bill.BCMS20 = QStringLiteral("0");
  } else if (due < 1) {
    bill.BCMS79 = QStringLiteral("금액오류");
    bill.BCMS20 = QStringLiteral("0");
  } else if (state == bill_state::kStopped || state == bill_state::kOnHold) {
    bill.BCMS21 = bill_state::kPlanned;
    bill.BCMS20 = QStringLiteral("1");
  }
}
