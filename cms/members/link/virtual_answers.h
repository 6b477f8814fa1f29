#pragma once

#include "cms/members/link/virtual_account_client.h"
#include "foundation/journal/answer_outcome.h"

#include <QList>

// The virtual-account service's answer table: what each answer the wire
// can carry to an issue, a query or a cancel of a member's account comes
// to. An issue or cancel Done was made, NotDone was not (refused, or it
// never left this PC), Unknown may have been, and only the account query
// under the member's id settles it. A query Done holds a live account (its
// D line came), NotDone holds none. Whatever the table does not name is
// Unknown.

enum class VirtualRequestKind { Issue, Query, Cancel };

// What the wire carried back of one exchange: how far it came, the
// refusal code of a refused request, and whether an account's D line came.
struct VirtualWireAnswer {
  TVirtComm::Reach reach = TVirtComm::Reach::Unknown;
  QString refusalCode;
  bool accountLine = false;
};

AnswerOutcome virtualAnswerOutcome(VirtualRequestKind kind, const VirtualWireAnswer& answer);
// The outcome of the exchange comm made last, a request of kind.
AnswerOutcome virtualAnswerOutcome(VirtualRequestKind kind, const TVirtComm& comm);

// One line of the table: "Y" an accepted request (with its D line for an
// issue or a query), a refusal code ("*" any refusal), or "not sent".
using VirtualAnswerRule = AnswerRule<VirtualRequestKind>;
const QList<VirtualAnswerRule>& virtualAnswerTable();
