#include "tax/cash_receipts/cash_answers.h"

namespace {

using Kind = CashRequestKind;
using Outcome = AnswerOutcome;

// Result codes are the reply's when the library returned 0 ("*" any other
// code: a refusal); "code -3" is the library's "the message could not be
// made" (nothing left); "not sent" a request the link held back or that
// never left this PC (no server set, the connection or the server's
// certificate refused). The first rule that covers an answer decides. Every
// other return code (-1 send error, -2 time-out, -4 cipher, -5 cancelled
// automatically) after the request left may follow a request the service
// took: Unknown. A network cancel answered 8004 (승인내역없음) undid
// nothing, and says the request it names never reached the service: that
// request is settled, as never made. A refused network cancel leaves its
// request as unknown as before.
const QList<CashAnswerRule> kTable = {
    {Kind::Issue, "0000", Outcome::Done},
    {Kind::Issue, "code -3", Outcome::NotDone},
    {Kind::Issue, "not sent", Outcome::NotDone},
    {Kind::Issue, "*", Outcome::NotDone},  // refused: 8001 승인거절, 8002 금액오류 ...
    {Kind::Cancel, "0000", Outcome::Done},
    {Kind::Cancel, "8003", Outcome::Done},  // 기취소거래: cancelled already
    {Kind::Cancel, "code -3", Outcome::NotDone},
    {Kind::Cancel, "not sent", Outcome::NotDone},
    {Kind::Cancel, "8004", Outcome::NotDone},  // 승인내역없음: nothing cancelled
    {Kind::Cancel, "*", Outcome::NotDone},     // refused: 8005 ...
    {Kind::NetworkCancel, "0000", Outcome::Done},
    {Kind::NetworkCancel, "8004", Outcome::NotDone},  // no such request: nothing to undo
    {Kind::NetworkCancel, "code -3", Outcome::NotDone},
    {Kind::NetworkCancel, "not sent", Outcome::NotDone},
    {Kind::NamedByNetworkCancel, "0000", Outcome::Done},     // it was made, and is undone now
    {Kind::NamedByNetworkCancel, "8004", Outcome::NotDone},  // 승인내역없음: it was never made
};

QString answerOf(const CashWireAnswer& answer) {
  if (answer.notSent) return QStringLiteral("not sent");
  if (answer.code != 0) return QStringLiteral("code %1").arg(answer.code);
  return answer.resultCode.trimmed();
}

}  // namespace

AnswerOutcome cashAnswerOutcome(CashRequestKind kind, const CashWireAnswer& answer) {
  const QString said = answerOf(answer);
  // A result code comes only with code 0: "*" covers those alone.
  const bool resultCode = !answer.notSent && answer.code == 0;
  return firstAnswerRule(kTable, kind,
                         [&](QLatin1String named) { return named == said || (named == "*" && resultCode); });
}

const QList<CashAnswerRule>& cashAnswerTable() { return kTable; }
