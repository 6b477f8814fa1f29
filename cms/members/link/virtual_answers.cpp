#include "cms/members/link/virtual_answers.h"

namespace {

using Kind = VirtualRequestKind;
using Outcome = AnswerOutcome;

// "Y" an accepted request read whole; a code the refusal of the request
// ("*" any); "not sent" a request that never left. The first rule that
// covers an answer decides. An issue or a cancel the service refused was
// not made; a query it refuses says only, with MD04, that no live account
// stands under the id.
const QList<VirtualAnswerRule> kTable = {
    {Kind::Issue, "Y", Outcome::Done},
    {Kind::Issue, "not sent", Outcome::NotDone},
    {Kind::Issue, "*", Outcome::NotDone},
    {Kind::Query, "Y", Outcome::Done},
    {Kind::Query, "MD04", Outcome::NotDone},  // no live account under the id
    {Kind::Cancel, "Y", Outcome::Done},
    {Kind::Cancel, "MD08", Outcome::Done},  // cancelled already
    {Kind::Cancel, "not sent", Outcome::NotDone},
    {Kind::Cancel, "*", Outcome::NotDone},  // MD04 (no account under the id) ...
};

// The answer of an exchange as the table names answers: "Y" only when it
// was read whole (and, for an issue or a query, its D line came).
QString answerOf(VirtualRequestKind kind, const VirtualWireAnswer& wire) {
  switch (wire.reach) {
    case TVirtComm::Reach::NotSent: return QStringLiteral("not sent");
    case TVirtComm::Reach::Unknown: return {};
    case TVirtComm::Reach::Answered: break;
  }
  if (!wire.refusalCode.isEmpty()) return wire.refusalCode;
  return kind != Kind::Cancel && !wire.accountLine ? QString() : QStringLiteral("Y");
}

}  // namespace

AnswerOutcome virtualAnswerOutcome(VirtualRequestKind kind, const VirtualWireAnswer& wire) {
  const QString answer = answerOf(kind, wire);
  const bool refused = wire.reach == TVirtComm::Reach::Answered && !wire.refusalCode.isEmpty();
  return firstAnswerRule(kTable, kind,
                         [&](QLatin1String named) { return named == answer || (named == "*" && refused); });
}

AnswerOutcome virtualAnswerOutcome(VirtualRequestKind kind, const TVirtComm& comm) {
  return virtualAnswerOutcome(kind, VirtualWireAnswer{comm.lastReach(), comm.lastRefusalCode(),
                                                      !comm.accountLine().isEmpty()});
}

const QList<VirtualAnswerRule>& virtualAnswerTable() { return kTable; }
