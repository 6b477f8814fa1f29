#include "tax/etax/etax_answers.h"

#include <limits>

namespace {

using Call = EtaxCall;
using Outcome = AnswerOutcome;

constexpr qint64 kHighest = std::numeric_limits<qint64>::max();
constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
// The states of an invoice the service holds: 1xxx 임시저장 to 5xxx 발행취소.
constexpr qint64 kHeldLow = 1000, kHeldHigh = 5999;
// A withdrawn invoice the service still lists: 5xxx 발행취소.
constexpr qint64 kWithdrawnLow = 5000;

const QList<EtaxAnswerRule> kTable = {
    // A negative code is the service's refusal (its text from GetErrString).
    {Call::Register, 0, kHighest, false, Outcome::Done},
    {Call::Register, kLowest, -1, false, Outcome::NotDone},
    {Call::Register, 0, 0, true, Outcome::NotDone},
    {Call::Update, 0, kHighest, false, Outcome::Done},
    {Call::Update, kLowest, -1, false, Outcome::NotDone},
    {Call::Update, 0, 0, true, Outcome::NotDone},
    {Call::Delete, 0, kHighest, false, Outcome::Done},
    {Call::Delete, kEtaxNothingHeld, kEtaxNothingHeld, false, Outcome::Done},  // nothing is registered under the key
    {Call::Delete, kLowest, -1, false, Outcome::NotDone},
    {Call::Delete, 0, 0, true, Outcome::NotDone},
    {Call::StateOfRegistration, kHeldLow, kHeldHigh, false, Outcome::Done},
    {Call::StateOfRegistration, kEtaxNoSuchInvoice, kEtaxNoSuchInvoice, false, Outcome::NotDone},
    {Call::StateOfWithdrawal, kWithdrawnLow, kHeldHigh, false, Outcome::Done},
    {Call::StateOfWithdrawal, kHeldLow, kWithdrawnLow - 1, false, Outcome::NotDone},
    {Call::StateOfWithdrawal, kEtaxNoSuchInvoice, kEtaxNoSuchInvoice, false, Outcome::Done},
    {Call::KeyCheck, kEtaxKeyHeld, kEtaxKeyHeld, false, Outcome::Done},
};

}  // namespace

AnswerOutcome etaxAnswerOutcome(EtaxCall call, const EtaxWireAnswer& answer) {
  for (const EtaxAnswerRule& rule : kTable) {
    if (rule.call != call) continue;
    if (rule.notSent ? answer.notSent
                     : !answer.notSent && answer.value && *answer.value >= rule.low && *answer.value <= rule.high)
      return rule.outcome;
  }
  return Outcome::Unknown;
}

const QList<EtaxAnswerRule>& etaxAnswerTable() { return kTable; }
