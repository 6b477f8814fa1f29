// The cash-receipt approval service's answer table: every answer it names,
// and answers it does not, for each kind of request.
#include "tax/cash_receipts/cash_answers.h"
#include "tests/support/answer_table_cases.h"

#include <gtest/gtest.h>

namespace {

using Kind = CashRequestKind;

struct CashAnswerCase {
  Kind kind;
  const char* named;  // the table's line, or nullptr
  CashWireAnswer wire;
  AnswerOutcome expected;
};

CashWireAnswer cashReplied(const char* resultCode) { return {0, QString::fromLatin1(resultCode), false}; }
CashWireAnswer cashReturned(qint32 code) { return {code, {}, false}; }
const CashWireAnswer kCashNotSent{-1, {}, true};  // no server set, or the connection refused

const std::vector<CashAnswerCase> kCashCases = {
    {Kind::Issue, "0000", cashReplied("0000"), AnswerOutcome::Done},
    {Kind::Issue, "code -3", cashReturned(-3), AnswerOutcome::NotDone},
    {Kind::Issue, "not sent", kCashNotSent, AnswerOutcome::NotDone},
    {Kind::Issue, "*", cashReplied("8001"), AnswerOutcome::NotDone},
    {Kind::Issue, nullptr, cashReturned(-1), AnswerOutcome::Unknown},  // it left, then the line broke
    {Kind::Issue, nullptr, cashReturned(-2), AnswerOutcome::Unknown},
    {Kind::Issue, nullptr, cashReturned(-4), AnswerOutcome::Unknown},
    {Kind::Issue, nullptr, cashReturned(-5), AnswerOutcome::Unknown},
    {Kind::Cancel, "0000", cashReplied("0000"), AnswerOutcome::Done},
    {Kind::Cancel, "8003", cashReplied("8003"), AnswerOutcome::Done},
    {Kind::Cancel, "8004", cashReplied("8004"), AnswerOutcome::NotDone},
    {Kind::Cancel, "code -3", cashReturned(-3), AnswerOutcome::NotDone},
    {Kind::Cancel, "not sent", kCashNotSent, AnswerOutcome::NotDone},
    {Kind::Cancel, "*", cashReplied("8005"), AnswerOutcome::NotDone},
    {Kind::Cancel, nullptr, cashReturned(-2), AnswerOutcome::Unknown},
    {Kind::NetworkCancel, "0000", cashReplied("0000"), AnswerOutcome::Done},
    {Kind::NetworkCancel, "8004", cashReplied("8004"), AnswerOutcome::NotDone},
    {Kind::NetworkCancel, "code -3", cashReturned(-3), AnswerOutcome::NotDone},
    {Kind::NetworkCancel, "not sent", kCashNotSent, AnswerOutcome::NotDone},
    {Kind::NetworkCancel, nullptr, cashReplied("8999"), AnswerOutcome::Unknown},
    {Kind::NetworkCancel, nullptr, cashReturned(-2), AnswerOutcome::Unknown},
    // What the network cancel's answer says of the request it names: only
    // a cancel made tells it was made, only 승인내역없음 that it never was.
    {Kind::NamedByNetworkCancel, "0000", cashReplied("0000"), AnswerOutcome::Done},
    {Kind::NamedByNetworkCancel, "8004", cashReplied("8004"), AnswerOutcome::NotDone},
    {Kind::NamedByNetworkCancel, nullptr, cashReplied("8999"), AnswerOutcome::Unknown},
    {Kind::NamedByNetworkCancel, nullptr, cashReturned(-3), AnswerOutcome::Unknown},
    {Kind::NamedByNetworkCancel, nullptr, kCashNotSent, AnswerOutcome::Unknown},
    {Kind::NamedByNetworkCancel, nullptr, cashReturned(-2), AnswerOutcome::Unknown},
};

TEST(CashAnswerTable, EachAnswerComesToItsOutcomeAndWhatTheTableDoesNotNameIsUnknown) {
  for (const CashAnswerCase& c : kCashCases) {
    SCOPED_TRACE(std::string(c.named ? c.named : "(not named)") + " code " + std::to_string(c.wire.code) + " " +
                 c.wire.resultCode.toStdString());
    EXPECT_STREQ(outcomeName(cashAnswerOutcome(c.kind, c.wire)), outcomeName(c.expected));
  }
  expectEveryLineHasACase(cashAnswerTable(), kCashCases);
}

}  // namespace
