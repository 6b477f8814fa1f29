// The virtual-account service's answer table: every answer it names, and
// answers it does not, for each kind of request.
#include "cms/members/link/virtual_answers.h"
#include "tests/support/answer_table_cases.h"

#include <gtest/gtest.h>

namespace {

using Kind = VirtualRequestKind;
using Reach = TVirtComm::Reach;

// One request and the answer it gets on the wire. reach, refusalCode and accountLine make up the
// answer handed to virtualAnswerOutcome; named takes no part in that call and goes into the trace
// and the check of the table's lines.
struct VirtualAnswerCase {
  Kind kind;
  const char* named;  // the table's line, or nullptr
  Reach reach;
  const char* refusalCode;
  bool accountLine;
  AnswerOutcome expected;
};

// The kind decides as much as the answer: NotSent is NotDone for Issue and Cancel but Unknown for
// Query, and an accepted answer without an account line is Unknown for Issue but Done for Cancel.
const std::vector<VirtualAnswerCase> kVirtualCases = {
    {Kind::Issue, "Y", Reach::Answered, "", true, AnswerOutcome::Done},
    {Kind::Issue, "not sent", Reach::NotSent, "", false, AnswerOutcome::NotDone},
    {Kind::Issue, "*", Reach::Answered, "MD01", false, AnswerOutcome::NotDone},
    {Kind::Issue, nullptr, Reach::Answered, "", false, AnswerOutcome::Unknown},  // accepted, no D line
    {Kind::Issue, nullptr, Reach::Unknown, "", false, AnswerOutcome::Unknown},
    {Kind::Query, "Y", Reach::Answered, "", true, AnswerOutcome::Done},
    {Kind::Query, "MD04", Reach::Answered, "MD04", false, AnswerOutcome::NotDone},
    {Kind::Query, nullptr, Reach::Answered, "MD99", false, AnswerOutcome::Unknown},
    {Kind::Query, nullptr, Reach::NotSent, "", false, AnswerOutcome::Unknown},
    {Kind::Query, nullptr, Reach::Unknown, "", false, AnswerOutcome::Unknown},
    {Kind::Cancel, "Y", Reach::Answered, "", false, AnswerOutcome::Done},
    {Kind::Cancel, "MD08", Reach::Answered, "MD08", false, AnswerOutcome::Done},
    {Kind::Cancel, "not sent", Reach::NotSent, "", false, AnswerOutcome::NotDone},
    {Kind::Cancel, "*", Reach::Answered, "MD04", false, AnswerOutcome::NotDone},
    {Kind::Cancel, nullptr, Reach::Unknown, "", false, AnswerOutcome::Unknown},
};

TEST(VirtualAnswerTable, EachAnswerComesToItsOutcomeAndWhatTheTableDoesNotNameIsUnknown) {
  for (const VirtualAnswerCase& c : kVirtualCases) {
    // named may be nullptr, which a std::string must not be built from, hence the substitute text.
    SCOPED_TRACE(std::string(c.named ? c.named : "(not named)") + " " + c.refusalCode);
    const VirtualWireAnswer wire{c.reach, QString::fromLatin1(c.refusalCode), c.accountLine};
    // Comparing the names instead of the enum values makes a failure print readable outcomes.
    EXPECT_STREQ(outcomeName(virtualAnswerOutcome(c.kind, wire)), outcomeName(c.expected));
  }
  expectEveryLineHasACase(virtualAnswerTable(), kVirtualCases);
}

}  // namespace
