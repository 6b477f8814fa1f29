#pragma once

#include "foundation/journal/answer_outcome.h"

#include <QList>
#include <QString>

// The cash-receipt approval service's answer table: what each answer the
// wire can carry to an issue, a cancel or a network cancel comes to. The
// wire answers with the library's return code and, when that is 0, the
// reply's result code. An issue or cancel the table names Done was made,
// NotDone was not (refused, or never sent), Unknown may have been made:
// the service cannot be asked, and only the network cancel of exactly that
// request settles it. A cancel answered "already cancelled" was made.
// A network cancel's answer says two things: whether the cancel undid
// something, and what became of the request it names (made, or never
// made); the table holds both. Whatever the table does not name is Unknown.

// NamedByNetworkCancel: the issue or cancel a network cancel names, as the
// network cancel's answer tells of it (Done, the service had it; NotDone,
// it never reached the service).
enum class CashRequestKind { Issue, Cancel, NetworkCancel, NamedByNetworkCancel };

// What the library said of one request: its return code and, with code 0,
// the reply's result code. A request the link never made (no digit in the
// identification number, settings refused), or one that never left this PC
// (no server set, the connection or the server's certificate refused), has
// notSent set.
struct CashWireAnswer {
  qint32 code = 0;
  QString resultCode;
  bool notSent = false;
};

AnswerOutcome cashAnswerOutcome(CashRequestKind kind, const CashWireAnswer& answer);

// One line of the table: the request, the answer ("0000", a result code,
// "*" any other result code, "code -3", "not sent") and what it comes to.
using CashAnswerRule = AnswerRule<CashRequestKind>;
const QList<CashAnswerRule>& cashAnswerTable();
