#pragma once

#include "cms/billing/cards/card_comm.h"
#include "foundation/journal/answer_outcome.h"

#include <QString>

// The card service's answer table: what each answer the wire can carry to
// a charge, a query or a cancel comes to. A charge or a cancel the table
// names Done was made; NotDone was not (the service refused it, or it never
// left this PC); Unknown may have been made, and only a query of its date
// and sequence settles it. A query Done holds the approval, NotDone holds
// none (never made, or cancelled), Unknown cannot tell. Whatever the table
// does not name is Unknown.

enum class CardRequestKind { Charge, Query, Cancel };

// What the wire carried back of one exchange: how it ended and, with a
// reply of 400 bytes, its result code.
struct CardWireAnswer {
  TCardComm::Outcome outcome = TCardComm::Outcome::NoReply;
  QString resultCode;
};

AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const CardWireAnswer& answer);
// The outcome of the exchange comm made last, a request of kind.
AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const TCardComm& comm);

// Why the answer of the exchange comm made last is not known, in words for
// the office (a journal row's note, a run's box): error is the exchange's
// error text, which for a reply lost or cut names only the wire's count
// ("Length error:0"); the service's own refusal is its own words.
QString cardUnknownWords(const TCardComm& comm, const QString& error);

// One line of the table, for the documentation and the tests: "charge
// Y: Done". Its answer: "Y", "N:" and a result code ("N:*" any), or an
// outcome of the exchange.
using CardAnswerRule = AnswerRule<CardRequestKind>;
const QList<CardAnswerRule>& cardAnswerTable();
