#pragma once

#include "foundation/journal/answer_outcome.h"

#include <QList>
#include <QString>

#include <optional>

// The e-tax service's answer table: what each answer the wire can carry to
// a registration, an update or a withdrawal, and to the state call that
// settles them, comes to. A request the table names Done was made at the
// service; NotDone was not (refused with a negative code, or never sent);
// Unknown may have been (the connection broke, a fault, no answer), and
// only the state call of its key settles it. The rules are looked at in
// order: the first that covers the answer decides. A withdrawal is done
// when the service holds nothing under its key, or lists the invoice as
// 발행취소 (5xxx). The key check says Done when the service holds an
// invoice under the key (its answer 1); its answer 2, a free key, settles
// nothing and leaves a lost registration to the state call.
// Whatever the table does not name is Unknown.

enum class EtaxCall {
  Register,
  Update,
  Delete,
  StateOfRegistration,  // the state call asked after a registration
  StateOfWithdrawal,    // the state call asked after a withdrawal
  KeyCheck,             // the key check (CheckMgtNumIsExists): is an invoice held under the key
};

// What the service answered: the call's integer answer (a code, or the
// state's BarobillState); none when nothing came (no state object, a
// transport failure). notSent: the link never made the call.
struct EtaxWireAnswer {
  std::optional<qint64> value;
  bool notSent = false;
};

AnswerOutcome etaxAnswerOutcome(EtaxCall call, const EtaxWireAnswer& answer);

// The key check's two answers, read one way by the whole link: 1, the
// service holds an invoice under the key; 2, the key is free. A
// registration takes a key only on 2, an update goes only under a key
// answered 1, and a settle takes 1 as the registration made.
inline constexpr qint64 kEtaxKeyHeld = 1;
inline constexpr qint64 kEtaxKeyFree = 2;

// The state the service answers for a key under which it holds nothing.
inline constexpr qint64 kEtaxNoSuchInvoice = -26005;
// The service's answer to a withdrawal of a key it holds nothing under
// (for the office it was asked as): Done for a key typed by hand, never
// for one the journal holds registered (etax_cancel.h).
inline constexpr qint64 kEtaxNothingHeld = -32000;

// One line of the table: the call, the answers it covers (low to high, or
// not sent) and what they come to.
struct EtaxAnswerRule {
  EtaxCall call;
  qint64 low, high;
  bool notSent;
  AnswerOutcome outcome;
};
const QList<EtaxAnswerRule>& etaxAnswerTable();
