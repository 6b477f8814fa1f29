/*
 * Cancels the approval of one charged card bill and books the result through the request journal.
 * After checking that the bill exists, it settles the requests left open, takes the bill's lock
 * and reads the journal again to see whether an earlier cancel already went through. Only then
 * does it query the approval, record the cancel in the journal, send it and book the answer.
 * Errors travel back as text to CancelBill, which shows them.
 */
#include "cms/billing/cards/card_cancel.h"

#include "cms/billing/cards/card_answers.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/cards/card_comm.h"
#include "cms/billing/field_values.h"
#include "foundation/journal/request_journal.h"
#include "foundation/routines/date_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"

#include <QDate>
#include <QStringList>

namespace {

// Turns "2024.05" into "202405", the form the bill file and the document key use.
QString period(const QString& month) { return QString(month).remove(u'.'); }

bool seekBill(const QString& dataFolder, const QString& month, dbf::Table& bills, const QString& payerNo,
              const QString& discriminator) {
  xOpenBillM(dataFolder, bills, true, false, period(month));
  bills.setOrder(bills.orderOf(u"BCMS02"));
  // The key is built of fixed widths, 11 for the payer number and 6 for the discriminator; without
  // the padding a short payer number would run into the discriminator.
  return bills.seek(xPadRight(payerNo.trimmed(), 11) + xPadRight(discriminator.trimmed(), 6));
}

// A call that never connected says why when it was refused before it tried
// (a service other than the one the charge went to).
QString errorOf(const TCardComm& comm, const QString& error) {
  return comm.outcome() == TCardComm::Outcome::NotConnected && error.isEmpty() ? QStringLiteral("통신오류") : error;
}

QString unknownText(const JournalEntry& entry) {
  return QStringLiteral("취소 결과를 알 수 없습니다 (") + entry.request.key +
         QStringLiteral("). 다시 취소하면 먼저 결과를 조회합니다");
}

}  // namespace

tSLCardBillCancel::tSLCardBillCancel(BankLinkNotifier notifier, std::function<void(const QString&)> show)
    : m_notifier(std::move(notifier)), m_show(std::move(show)) {}

bool tSLCardBillCancel::CancelBill() {
  QString error;
  if (!cancel(error)) {
    m_show(QStringLiteral("오류가 발생하였습니다 ") + error);
    return false;
  }
  m_show(QStringLiteral("정상적으로 출금취소 되었습니다"));
  return true;
}

bool tSLCardBillCancel::cancel(QString& error) {
  dbf::Table bills;
  // The bill is looked up only to make sure it exists, and the table is closed again before any
  // request is settled.
  if (!seekBill(DataFolder, Month, bills, PayerNo, Discriminator)) {
    error = QStringLiteral("tblSLBILL 인덱스오류");
    return false;
  }
  bills.close();
  const QString service = QString::fromUtf16(kCardService);
  const QString document = cardBillDocument(period(Month), PayerNo, Discriminator);
  RequestJournal journal(DataFolder);
  try {
    sendCardsUnderThisPc(journal);
  } catch (const Failure& changed) {
    // Only this kind becomes a message for the user; other failures pass on to the caller.
    if (changed.kind() != Failure::Kind::InvalidArgument) throw;
    error = changed.text();
    return false;
  }
  CardRequestSettler settler(DataFolder, m_notifier, journal);
  // Every card request left open is settled first, this bill's among them:
  // an earlier cancel of it may have been made.
  const std::optional<JournalEntry> before = journal.last(service, document);
  settler.settle();
  DocumentLock lock(DataFolder, service, document);
  if (!lock.isHeld()) {
    error = heldElsewhereNote();
    return false;
  }
  // Read again under the lock, because the settling above, or another PC before the lock was
  // taken, may have changed the last request.
  std::optional<JournalEntry> last = journal.last(service, document);
  if (last && !last->isSettled()) {
    error = last->request.kind == QStringView(kCardCancelKind)
                ? unknownText(*last)
                : QStringLiteral("이전 요청(%1)이 확정되지 않아 취소하지 않았습니다").arg(last->request.key);
    return false;
  }
  // The same journal row was open before the settling and is now a cancel that was made: the
  // user's cancel has already happened, so it is reported as success and not sent again.
  if (before && !before->isSettled() && last && last->row == before->row &&
      last->request.kind == QStringView(kCardCancelKind) && cardAnswerKept(*last).done) {
    m_show(QStringLiteral("이전 취소 요청(") + last->request.key + QStringLiteral(")이 처리된 것을 확인하였습니다"));
    return true;
  }
  if (last && journal.trusted(*last) && last->request.kind == QStringView(kCardCancelKind) &&
      cardAnswerKept(*last).done) {
    // The bill was put back to before a cancel the service made: it is
    // booked from the journal, never sent again.
    settler.bookAgain(*last);
    m_show(QStringLiteral("이전 취소 요청(") + last->request.key +
           QStringLiteral(")이 서비스에서 처리되어 있어 다시 보내지 않고 장부에 다시 반영하였습니다"));
    return true;
  }
  // The charge is asked after and cancelled under what it went out under.
  const QString under = cardBillIdentity(DataFolder, document);
  TCardComm query(m_notifier);
  query.Init();
  query.goUnder(under, DataFolder);
  query.Date = ChargeDate;
  query.Sequence = Sequence;
  // The approval must be found before anything is cancelled, since its reply supplies the date,
  // sequence, approval number and amount of the cancel.
  if (!query.QueryApproval(error)) {
    error = errorOf(query, error);
    return false;
  }
  m_show(error + QStringLiteral("\n\n") + cardReplyListing(query.Reply));
  const CardReply& reply = query.Reply;
  // The key carries the charge's date as the charge's key does.
  const QString date = reply.approvalDate();
  // Turns an approval date such as "20240531" into "2024.05.31".
  const QString dotted = date.left(4) + u'.' + date.mid(4, 2) + u'.' + date.mid(6, 2);
  JournalEntry entry =
      journal.open({service, document, QString::fromUtf16(kCardCancelKind),
                    cardRequestKey(dotted, reply.sequence(), reply.approvalNo()), reply.amount().toLongLong(),
                    under.isEmpty() ? cardRequestIdentity() : under});
  // The request is in the journal before the message leaves, so a cancel cut off midway can be
  // found and asked after later. If it cannot be marked, nothing is sent.
  if (!journal.sending(entry)) {
    error = entry.readableNote();
    return false;
  }
  TCardComm cancel(m_notifier);
  cancel.Init();
  cancel.goUnder(entry.request.under, DataFolder);
  cancel.Date = reply.approvalDate();
  cancel.Sequence = reply.sequence();
  cancel.ApprovalNo = reply.approvalNo();
  cancel.CancelCharge(error);
  journal.reached(entry, "sent");
  CardAnswer answer;
  switch (cardAnswerOutcome(CardRequestKind::Cancel, cancel)) {
    // Also reached when the service answers that the charge was cancelled already, so repeating a
    // cancel still gets it booked.
    case AnswerOutcome::Done:
      answer.done = true;
      answer.amount = entry.request.amount;
      answer.cardNo = maskedCardNo(reply.cardNo());
      answer.holder = reply.holder();
      journal.answer(entry, keepCardAnswer(answer));
      break;
    case AnswerOutcome::NotDone:
      // The message did not leave, so the row is closed as unsent and the books stay untouched. A
      // refusal by the service, below, is kept with its reason and booked.
      if (cancel.outcome() == TCardComm::Outcome::NotConnected || cancel.outcome() == TCardComm::Outcome::Stopped) {
        journal.closeUnsent(entry, QStringLiteral("보내지 않음"));
        error = errorOf(cancel, error);
        return false;
      }
      answer.reason = error;
      journal.answer(entry, keepCardAnswer(answer));
      break;
    case AnswerOutcome::Unknown: {
      CardRequestSettler::Result asked;
      // The cancel may have been made, so the service is asked. Without an answer the entry stays
      // unsettled and blocks another cancel until it is settled; with one, the entry goes on to be
      // booked.
      if (!settler.ask(entry, asked)) {
        error = unknownText(entry);
        return false;
      }
      break;
    }
  }
  settler.book(entry);
  // The entry decides, not the exchange: after an unknown answer it holds what the settler's query
  // found.
  if (cardAnswerKept(entry).done) return true;
  if (error.isEmpty()) error = cardAnswerKept(entry).reason;
  return false;
}
