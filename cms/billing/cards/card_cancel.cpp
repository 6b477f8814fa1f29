#include "cms/billing/cards/card_cancel.h"

#include "cms/billing/cards/card_charge_run.h"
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

using namespace Qt::StringLiterals;

// Customer numbers are kept right-aligned in 10.
QString customerKey(const QString& customerNo) { return xPadLeft(customerNo.trimmed(), 10); }

QString period(const QString& month) { return QString(month).remove(u'.'); }

bool seekBill(const QString& dataFolder, const QString& month, dbf::Table& bills, const QString& payerNo,
              const QString& discriminator) {
  xOpenBillM(dataFolder, bills, true, false, period(month));
  bills.setOrder(bills.orderOf(u"BCMS02"));
  return bills.seek(xPadRight(payerNo.trimmed(), 11) + xPadRight(discriminator.trimmed(), 6));
}

QString errorOf(const TCardComm& comm, const QString& error) {
  return comm.outcome() == TCardComm::Outcome::NotConnected ? QStringLiteral("통신오류") : error;
}

const QString kCancelKind = QStringLiteral("cancel");
const QString kCancelled = QStringLiteral("취소");

// The key of a cancel in the journal: the charge's date and sequence and
// the approval number.
QString cancelKey(const QString& date, const QString& sequence, const QString& approvalNo) {
  return date + u' ' + sequence + u' ' + approvalNo;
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
  if (!seekBill(DataFolder, Month, bills, PayerNo, Discriminator)) {
    error = QStringLiteral("tblSLBILL 인덱스오류");
    return false;
  }
  const QString service = QString::fromUtf16(kCardService);
  const QString document = cardBillDocument(period(Month), PayerNo, Discriminator);
  DocumentLock lock(DataFolder, service, document);
  if (!lock.isHeld()) {
    error = heldElsewhereNote();
    return false;
  }
  RequestJournal journal(DataFolder);
  if (std::optional<JournalEntry> last = journal.last(service, document); last && !last->isSettled()) {
    if (last->request.kind != kCancelKind || last->state == RequestState::Apart) {
      error = QStringLiteral("이전 요청(%1)이 확정되지 않아 취소하지 않았습니다").arg(last->request.key);
      return false;
    }
    switch (settleCancel(journal, *last, error)) {
      case Settled::Cancelled:
        return true;
      case Settled::Open:
        return false;
      case Settled::NotCancelled:
        break;  // the approval stands: cancel it now
    }
  }
  TCardComm query(m_notifier);
  query.Init();
  query.Date = ChargeDate;
  query.Sequence = Sequence;
  if (!query.QueryApproval(error)) {
    error = errorOf(query, error);
    return false;
  }
  m_show(error + QStringLiteral("\n\n") + cardReplyListing(query.Reply));
  const CardReply& reply = query.Reply;
  JournalEntry entry = journal.open({service, document, kCancelKind,
                                     cancelKey(reply.approvalDate(), reply.sequence(), reply.approvalNo()),
                                     reply.amount().toLongLong()});
  TCardComm cancel(m_notifier);
  cancel.Init();
  cancel.Date = reply.approvalDate();
  cancel.Sequence = reply.sequence();
  cancel.ApprovalNo = reply.approvalNo();
  const bool cancelled = cancel.CancelCharge(error);
  journal.reached(entry, "sent");
  if (cancelled) {
    journal.answer(entry, kCancelled);
    book(journal, entry, reply.cardNo(), reply.holder());
    return true;
  }
  switch (cancel.outcome()) {
    case TCardComm::Outcome::NotConnected:
    case TCardComm::Outcome::Stopped:
      journal.close(entry, QStringLiteral("보내지 않음"));
      error = errorOf(cancel, error);
      return false;
    case TCardComm::Outcome::NotSent:
    case TCardComm::Outcome::NoReply:
      if (settleCancel(journal, entry, error) == Settled::Cancelled) return true;
      if (error.isEmpty()) error = errorOf(cancel, QStringLiteral("응답 없음"));
      return false;
    default:
      journal.answer(entry, error);
      journal.close(entry, QStringLiteral("취소 실패"));
      return false;
  }
}

// Settles a cancel whose answer was not learnt: the answer kept in its row,
// or else a query of the approval (gone means cancelled).
tSLCardBillCancel::Settled tSLCardBillCancel::settleCancel(RequestJournal& journal, JournalEntry& entry,
                                                           QString& error) {
  const QStringList key = entry.request.key.split(u' ');
  if (entry.state == RequestState::Sending) {
    TCardComm query(m_notifier);
    query.Init();
    query.Date = key.value(0);
    query.Sequence = key.value(1);
    QString said;
    const bool held = query.QueryApproval(said);
    if (held) {
      journal.answer(entry, QStringLiteral("승인 유지"));
      journal.close(entry, QStringLiteral("취소되지 않음"));
      return Settled::NotCancelled;
    }
    if (query.outcome() != TCardComm::Outcome::Refused) {
      journal.leaveOpen(entry, QStringLiteral("취소 결과 확인 필요"));
      error = QStringLiteral("취소 결과를 알 수 없습니다 (") + entry.request.key +
              QStringLiteral("). 다시 취소하면 먼저 결과를 조회합니다");
      return Settled::Open;
    }
    journal.answer(entry, kCancelled);
  }
  if (entry.answer != kCancelled) {
    journal.close(entry, QStringLiteral("취소 실패"));
    return Settled::NotCancelled;
  }
  dbf::Table members;
  xOpenSLCMS(DataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  const bool found = members.seek(customerKey(CustomerNo));
  book(journal, entry, found ? fieldText(members, u"SLCMS73").remove(u'-') : QString(),
       found ? fieldText(members, u"SLCMS72") : QString());
  m_show(QStringLiteral("이전 취소 요청(") + entry.request.key + QStringLiteral(")이 처리된 것을 확인하였습니다"));
  return Settled::Cancelled;
}

void tSLCardBillCancel::book(RequestJournal& journal, JournalEntry& entry, const QString& cardNo,
                             const QString& holder) {
  writeCancelled(entry.request.amount, cardNo, holder);
  journal.reached(entry, "booked");
  journal.close(entry, QStringLiteral("출금취소"));
}

void tSLCardBillCancel::writeCancelled(qint64 amount, const QString& cardNo, const QString& holder) {
  static const QStringList kKeptPrevStates = {QStringLiteral("13"), QStringLiteral("12"), QStringLiteral("11"),
                                              QStringLiteral("16")};
  const QString today = xDateToStr(QDate::currentDate());
  dbf::Table bills;
  seekBill(DataFolder, Month, bills, PayerNo, Discriminator);
  // A run that stopped after this book and before closing its journal row.
  if (fieldText(bills, u"BCMS21") == u"15" && fieldText(bills, u"BCMS78") == u"승인취소") return;
  const qint64 arrears = qint64(bills.number(u"BCMS13"));
  const QString uniqueId = fieldText(bills, u"BCMS91");
  bills.lockRecord();
  bills.setText(u"BCMS21", u"15");
  bills.setText(u"BCMS22", u"");
  bills.setText(u"BCMS78", u"승인취소");
  bills.setNumber(u"BCMS98", 0);
  bills.setText(u"BCMS20", u"1");
  bills.unlockRecord();
  bills.commit();

  if (arrears > 0) {
    dbf::Table prev;
    xOpenBillM(DataFolder, prev, true, false, period(xPrevMonth(Month)));
    prev.setOrder(prev.orderOf(u"BCMS01"));
    if (prev.seek(customerKey(CustomerNo)) && !kKeptPrevStates.contains(fieldText(prev, u"BCMS21"))) {
      prev.lockRecord();
      prev.setText(u"BCMS21", u"15");
      prev.unlockRecord();
      prev.commit();
    }
  }

  dbf::Table members;
  xOpenSLCMS(DataFolder, members, true, false);
  members.setOrder(members.orderOf(u"SLCMS01"));
  if (members.seek(customerKey(CustomerNo))) {
    members.lockRecord();
    members.setNumber(u"SLCMS16", members.number(u"SLCMS16") - double(amount));
    members.setText(u"SLCMS24", u"16");
    members.setText(u"SLCMS25", today);
    members.unlockRecord();
    members.commit();
  }

  dbf::Table history;
  xOpenSLCMSP(DataFolder, history, true, false);
  history.append();
  history.setText(u"SLCMSP01", customerKey(CustomerNo));
  history.setText(u"SLCMSP02", PayerNo);
  history.setText(u"SLCMSP03", today);
  history.setText(u"SLCMSP04", u"16");
  history.setNumber(u"SLCMSP05", double(-amount));
  history.setText(u"SLCMSP07", Month);
  history.setText(u"SLCMSP08", Discriminator);
  history.setText(u"SLCMSP12", maskedCardNo(cardNo));
  history.setText(u"SLCMSP13", holder);
  history.setText(u"SLCMSP51", u"3");
  history.setText(u"SLCMSP91", uniqueId);
  history.commit();
}
