// The e-tax service's answer table: every answer it names, and answers it
// does not, for each call.
#include "tax/etax/etax_answers.h"
#include "tests/support/answer_table_cases.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Call = EtaxCall;

// One question put to the answer table: a call, the answer that came back on the wire and the
// outcome it must give. The text in what only labels a failure.
struct EtaxAnswerCase {
  Call call;
  const char* what;
  EtaxWireAnswer wire;
  AnswerOutcome expected;
};

// Builds an answer that did arrive, so notSent is false and the code is present, even when the
// code is 0.
EtaxWireAnswer etaxSaid(qint64 value) { return {value, false}; }
// Neither of these two carries a code; the flag alone tells them apart. A Register that was not
// sent is NotDone, while one sent without a reply is Unknown, because the service may have taken
// it.
const EtaxWireAnswer kEtaxNotSent{std::nullopt, true};
const EtaxWireAnswer kEtaxNothingCame{std::nullopt, false};

// The same code can mean opposite things for different calls: 1000 is Done for StateOfRegistration
// and NotDone for StateOfWithdrawal. Codes at the edges pin the ranges: 4999 is not yet a
// withdrawal, 5999 still is one, and 6000 is past the states.
const std::vector<EtaxAnswerCase> kEtaxCases = {
    {Call::Register, "taken", etaxSaid(1), AnswerOutcome::Done},
    {Call::Register, "taken, code 0", etaxSaid(0), AnswerOutcome::Done},
    {Call::Register, "refused", etaxSaid(-31000), AnswerOutcome::NotDone},
    {Call::Register, "not sent", kEtaxNotSent, AnswerOutcome::NotDone},
    {Call::Register, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
    {Call::Update, "taken", etaxSaid(1), AnswerOutcome::Done},
    {Call::Update, "refused", etaxSaid(-10), AnswerOutcome::NotDone},
    {Call::Update, "not sent", kEtaxNotSent, AnswerOutcome::NotDone},
    {Call::Update, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
    {Call::Delete, "withdrawn", etaxSaid(1), AnswerOutcome::Done},
    {Call::Delete, "nothing under the key", etaxSaid(-32000), AnswerOutcome::Done},
    {Call::Delete, "refused", etaxSaid(-11), AnswerOutcome::NotDone},
    {Call::Delete, "not sent", kEtaxNotSent, AnswerOutcome::NotDone},
    {Call::Delete, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
    {Call::StateOfRegistration, "임시저장", etaxSaid(1000), AnswerOutcome::Done},
    {Call::StateOfRegistration, "발행완료", etaxSaid(3014), AnswerOutcome::Done},
    {Call::StateOfRegistration, "발행취소", etaxSaid(5999), AnswerOutcome::Done},
    {Call::StateOfRegistration, "no such invoice", etaxSaid(kEtaxNoSuchInvoice), AnswerOutcome::NotDone},
    {Call::StateOfRegistration, "another code", etaxSaid(-10), AnswerOutcome::Unknown},
    {Call::StateOfRegistration, "past the states", etaxSaid(6000), AnswerOutcome::Unknown},
    {Call::StateOfRegistration, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
    {Call::StateOfWithdrawal, "발행취소", etaxSaid(5031), AnswerOutcome::Done},
    {Call::StateOfWithdrawal, "발행취소, last", etaxSaid(5999), AnswerOutcome::Done},
    {Call::StateOfWithdrawal, "임시저장", etaxSaid(1000), AnswerOutcome::NotDone},
    {Call::StateOfWithdrawal, "발행거부", etaxSaid(4999), AnswerOutcome::NotDone},
    {Call::StateOfWithdrawal, "no such invoice", etaxSaid(kEtaxNoSuchInvoice), AnswerOutcome::Done},
    {Call::StateOfWithdrawal, "another code", etaxSaid(-10), AnswerOutcome::Unknown},
    {Call::StateOfWithdrawal, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
    {Call::KeyCheck, "held", etaxSaid(1), AnswerOutcome::Done},
    {Call::KeyCheck, "2: a new key or a held one", etaxSaid(2), AnswerOutcome::Unknown},
    {Call::KeyCheck, "not sent", kEtaxNotSent, AnswerOutcome::Unknown},
    {Call::KeyCheck, "nothing came", kEtaxNothingCame, AnswerOutcome::Unknown},
};

// A rule for unsent requests looks at the flag alone and ignores low and high. Other rules need a
// code within both bounds, ends included, so an answer where nothing came is covered by no rule.
bool covers(const EtaxAnswerRule& rule, const EtaxWireAnswer& wire) {
  if (rule.notSent) return wire.notSent;
  return !wire.notSent && wire.value && *wire.value >= rule.low && *wire.value <= rule.high;
}

TEST(EtaxAnswerTable, EachAnswerComesToItsOutcomeAndWhatTheTableDoesNotNameIsUnknown) {
  for (const EtaxAnswerCase& c : kEtaxCases) {
    SCOPED_TRACE(std::to_string(int(c.call)) + " " + c.what);
    // Comparing the names instead of the enum values makes a failure print readable outcomes.
    EXPECT_STREQ(outcomeName(etaxAnswerOutcome(c.call, c.wire)), outcomeName(c.expected));
  }
  // Every line of the table is reached by a case.
  for (const EtaxAnswerRule& rule : etaxAnswerTable()) {
    bool reached = false;
    // A case counts only when its call matches too, since different calls have rules over the same
    // codes.
    for (const EtaxAnswerCase& c : kEtaxCases) reached = reached || (c.call == rule.call && covers(rule, c.wire));
    EXPECT_TRUE(reached) << "no case for the line " << int(rule.call) << " " << rule.low << ".." << rule.high;
  }
}

}  // namespace
