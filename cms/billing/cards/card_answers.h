#pragma once

#include "cms/billing/cards/card_comm.h"
#include "foundation/journal/answer_outcome.h"

#include <QString>

// The card service's answer table: what each answer the wire can carry to
// a charge, a query or a cancel comes to. A charge or a cancel the table
// names Done was made; NotDone was not (the service refused it, or it never
// left this PC); Unknown may have been made, and only a query of its date
// and sequence settles it. A query Done holds the approval; NotDone holds
// none: the service refused the charge it took under the date and sequence,
// or took none there (or its approval was cancelled); Unknown cannot tell.
// Whatever the table does not name is Unknown.

enum class CardRequestKind { Charge, Query, Cancel };

// What the wire carried back of one exchange: how it ended and, with a
// reply of 400 bytes, its result code; with a query's reply, whether the
// approval of the charge it found was completed ("승인완료").
struct CardWireAnswer {
  TCardComm::Outcome outcome = TCardComm::Outcome::NoReply;
  QString resultCode;
  QString completed;
};

AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const CardWireAnswer& answer);
// The outcome of the exchange comm made last, a request of kind.
AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const TCardComm& comm);

// Whether the query comm made last found a charge the service took under
// its date and sequence, approved or refused: the sequence went out. No
// for a query that found none, or could not tell.
bool cardQueryFoundCharge(const TCardComm& query);

// Why the answer of the exchange comm made last is not known, in words for
// the office (a journal row's note, a run's box): error is the exchange's
// error text, which for a reply lost or cut names only the wire's count
// ("Length error:0"); the service's own refusal is its own words.
QString cardUnknownWords(const TCardComm& comm, const QString& error);

// One line of the table, for the documentation and the tests: "charge
// Y: Done". Its answer: "Y", to a query "Y:" and what its 승인완료 said
// when not "Y", "N:" and a result code ("N:*" any), or an outcome of the
// exchange.
using CardAnswerRule = AnswerRule<CardRequestKind>;
const QList<CardAnswerRule>& cardAnswerTable();
