#include "cms/billing/cards/card_answers.h"

#include <QList>

namespace {

using Kind = CardRequestKind;
using Outcome = AnswerOutcome;

// "Y" is a reply of 400 bytes with the result flag "Y" (to a query, with
// 승인완료 "Y" too); "Y:N" a query's reply that found the charge refused;
// "N:" and a code a reply of 400 bytes that refuses, "N:*" any such
// refusal; "not connected" and "stopped" end an exchange before the
// message leaves. The first rule that covers an answer decides. A charge or
// a cancel the service refused was not made; a query it refuses says only,
// with E404, that it holds no approval.
const QList<CardAnswerRule> kTable = {
    {Kind::Charge, "Y", Outcome::Done},
    {Kind::Charge, "N:*", Outcome::NotDone},  // refused: E101 한도초과, E301 금액오류 ...
    {Kind::Charge, "not connected", Outcome::NotDone},
    {Kind::Charge, "stopped", Outcome::NotDone},
    {Kind::Query, "Y", Outcome::Done},
    {Kind::Query, "Y:N", Outcome::NotDone},     // the charge taken under the date and sequence was refused
    {Kind::Query, "N:E404", Outcome::NotDone},  // no charge taken under the date and sequence, or cancelled
    {Kind::Cancel, "Y", Outcome::Done},
    {Kind::Cancel, "N:E406", Outcome::Done},  // cancelled already
    {Kind::Cancel, "N:*", Outcome::NotDone},
    {Kind::Cancel, "not connected", Outcome::NotDone},
    {Kind::Cancel, "stopped", Outcome::NotDone},
};

// The answer of an exchange of kind as the table names answers.
QString answerOf(Kind kind, const CardWireAnswer& wire) {
  switch (wire.outcome) {
    case TCardComm::Outcome::Approved:
      return kind != Kind::Query || wire.completed == u"Y" ? QStringLiteral("Y") : QStringLiteral("Y:") + wire.completed;
    case TCardComm::Outcome::Refused: return QStringLiteral("N:") + wire.resultCode;
    case TCardComm::Outcome::NotConnected: return QStringLiteral("not connected");
    case TCardComm::Outcome::Stopped: return QStringLiteral("stopped");
    case TCardComm::Outcome::NotSent:
    case TCardComm::Outcome::NoReply: break;  // it may have reached the service
  }
  return {};
}

}  // namespace

AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const CardWireAnswer& wire) {
  const QString answer = answerOf(kind, wire);
  return firstAnswerRule(kTable, kind, [&](QLatin1String named) {
    return named.endsWith(u'*') ? answer.startsWith(named.chopped(1)) : answer == named;
  });
}

AnswerOutcome cardAnswerOutcome(CardRequestKind kind, const TCardComm& comm) {
  const bool replied = comm.outcome() == TCardComm::Outcome::Approved;
  return cardAnswerOutcome(kind, CardWireAnswer{comm.outcome(), comm.resultCode(),
                                                replied ? comm.Reply.approvalCompleted() : QString()});
}

bool cardQueryFoundCharge(const TCardComm& query) {
  return query.outcome() == TCardComm::Outcome::Approved &&
         cardAnswerOutcome(CardRequestKind::Query, query) != AnswerOutcome::Unknown;
}

QString cardUnknownWords(const TCardComm& comm, const QString& error) {
  switch (comm.outcome()) {
    case TCardComm::Outcome::NotConnected: return QStringLiteral("서비스에 연결하지 못함");
    case TCardComm::Outcome::NotSent: return QStringLiteral("보내는 도중 연결이 끊김");
    case TCardComm::Outcome::NoReply: return QStringLiteral("응답이 오지 않음");
    case TCardComm::Outcome::Stopped:
    case TCardComm::Outcome::Refused:
    case TCardComm::Outcome::Approved: break;
  }
  return error;
}

const QList<CardAnswerRule>& cardAnswerTable() { return kTable; }
