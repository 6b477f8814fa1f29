// The card service's answer table: every answer it names, and answers it
// does not, for each kind of request.
#include "cms/billing/cards/card_answers.h"
#include "tests/support/answer_table_cases.h"

#include <gtest/gtest.h>

namespace {

using Kind = CardRequestKind;
using Wire = TCardComm::Outcome;

// One answer from the wire and the outcome it must lead to for that kind of request. The field
// completed has a default so that only rows testing a different reply text need to give it.
struct CardAnswerCase {
  Kind kind;
  const char* named;  // the table's line, or nullptr
  Wire outcome;
  const char* resultCode;
  AnswerOutcome expected;
  const char* completed = "Y";  // what a reply's 승인완료 said
};

// The same wire answer can mean different things by kind. NotConnected leaves a charge or cancel
// NotDone, because nothing was sent, but a query that never connected has learned nothing about
// the charge and stays Unknown. A refused cancel is NotDone under "N:*", yet E406 has its own line
// and counts as Done. Queries have no catch-all line, so the unlisted E999 is Unknown.
const std::vector<CardAnswerCase> kCardCases = {
    {Kind::Charge, "Y", Wire::Approved, "", AnswerOutcome::Done},
    {Kind::Charge, "Y", Wire::Approved, "", AnswerOutcome::Done, ""},  // a charge's reply is not read
    {Kind::Charge, "N:*", Wire::Refused, "E101", AnswerOutcome::NotDone},
    {Kind::Charge, "not connected", Wire::NotConnected, "", AnswerOutcome::NotDone},
    {Kind::Charge, "stopped", Wire::Stopped, "", AnswerOutcome::NotDone},
    {Kind::Charge, nullptr, Wire::NoReply, "", AnswerOutcome::Unknown},
    {Kind::Charge, nullptr, Wire::NotSent, "", AnswerOutcome::Unknown},  // part of it may have left
    {Kind::Query, "Y", Wire::Approved, "", AnswerOutcome::Done},
    {Kind::Query, "Y:N", Wire::Approved, "E101", AnswerOutcome::NotDone, "N"},
    {Kind::Query, nullptr, Wire::Approved, "", AnswerOutcome::Unknown, ""},   // 승인완료 blank
    {Kind::Query, nullptr, Wire::Approved, "", AnswerOutcome::Unknown, "?"},
    {Kind::Query, "N:E404", Wire::Refused, "E404", AnswerOutcome::NotDone},
    {Kind::Query, nullptr, Wire::Refused, "E999", AnswerOutcome::Unknown},
    {Kind::Query, nullptr, Wire::NotConnected, "", AnswerOutcome::Unknown},
    {Kind::Query, nullptr, Wire::NoReply, "", AnswerOutcome::Unknown},
    {Kind::Cancel, "Y", Wire::Approved, "", AnswerOutcome::Done},
    {Kind::Cancel, "N:E406", Wire::Refused, "E406", AnswerOutcome::Done},
    {Kind::Cancel, "N:*", Wire::Refused, "E101", AnswerOutcome::NotDone},
    {Kind::Cancel, "not connected", Wire::NotConnected, "", AnswerOutcome::NotDone},
    {Kind::Cancel, "stopped", Wire::Stopped, "", AnswerOutcome::NotDone},
    {Kind::Cancel, nullptr, Wire::NoReply, "", AnswerOutcome::Unknown},
};

TEST(CardAnswerTable, EachAnswerComesToItsOutcomeAndWhatTheTableDoesNotNameIsUnknown) {
  for (const CardAnswerCase& c : kCardCases) {
    SCOPED_TRACE(std::string(c.named ? c.named : "(not named)") + " " + c.resultCode);
    // Comparing the names makes a failure print readable outcomes instead of enum numbers.
    EXPECT_STREQ(outcomeName(cardAnswerOutcome(c.kind, CardWireAnswer{c.outcome, QString::fromLatin1(c.resultCode),
                                                                      QString::fromLatin1(c.completed)})),
                 outcomeName(c.expected));
  }
  // The loop checks only the cases listed here. This goes the other way, matching the table's
  // lines against the named fields, so a new table line needs a case as well.
  expectEveryLineHasACase(cardAnswerTable(), kCardCases);
}

}  // namespace
