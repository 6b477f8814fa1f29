#include "cms/billing/manual_bookings.h"

#include "cms/billing/cards/card_requests.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/billing/receipts/receipt_goods.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/etax/etax_requests.h"

#include <QDate>

namespace {

using namespace Qt::StringLiterals;

const QString kNotDoneByHand = u"수동정리 처리안됨"_s;

bool isBill(const JournalEntry& entry) { return entry.request.document.startsWith(u"BILL|"); }

QString cardAnswer(const JournalEntry& entry, bool done, const QString&) {
  CardAnswer answer;
  answer.done = done;
  answer.amount = entry.request.amount;
  answer.reason = kNotDoneByHand;
  return keepCardAnswer(answer);
}

QString cashAnswer(const JournalEntry&, bool done, const QString& approvalNo) {
  CashAnswer answer;
  answer.result = done ? CashAnswer::Result::Accepted : CashAnswer::Result::Refused;
  answer.approvalNo = done ? approvalNo.trimmed() : QString();
  answer.message = done ? u"수동정리"_s : kNotDoneByHand;
  return keepCashAnswer(answer);
}

QList<BookingPlace> cashPlaces(RequestJournal& journal, JournalEntry& entry) {
  const bool cancel = entry.request.kind == u"cancel";
  const CashAnswer answer = cashAnswerKept(entry);
  if (isBill(entry))
    return cashReceiptBillPlaces(journal.dataFolder(), entry.request.document, cancel, answer, readReceiptGoods());
  return cashReceiptBookPlaces(journal.dataFolder(), entry.request.document, cancel, kSendRunReason, answer);
}

bool isWithdrawal(const JournalEntry& entry) { return entry.request.kind == QStringView(kEtaxDeleteKind); }

// The management key a request went out under: a bill's invoice keeps its
// number and date beside it.
QString managementKeyOf(const JournalEntry& entry) {
  return isBill(entry) && !isWithdrawal(entry) ? etaxNumberedKeyOf(entry.request.key).managementKey
                                               : entry.request.key;
}

QString etaxAnswer(const JournalEntry& entry, bool done, const QString&) {
  const bool withdrawal = isWithdrawal(entry);
  const QString result = done ? (withdrawal ? u"연동취소"_s : QDate::currentDate().toString(u"yyyy.MM.dd"_s))
                              : kNotDoneByHand;
  return keepEtaxAnswer({done, result, managementKeyOf(entry)});
}

QList<BookingPlace> etaxPlaces(RequestJournal& journal, JournalEntry& entry) {
  const EtaxAnswer answer = etaxAnswerKept(entry);
  const QString& document = entry.request.document;
  if (isBill(entry)) return invoiceBillPlaces(journal.dataFolder(), entry, answer, readReceiptGoods());
  if (entry.request.kind == QStringView(kEtaxAttachKind)) return {};
  if (isWithdrawal(entry)) return etaxWithdrawalPlaces(journal.dataFolder(), entry.request.key, answer);
  return etaxInvoicePlaces(journal.dataFolder(), document.section(u'|', 1), answer);
}

}  // namespace

void registerManualBookings() {
  registerManualBooking(cardServiceName(), {{}, cardAnswer, cardBookingPlaces});
  registerManualBooking(QString::fromUtf16(kCashService), {u"승인번호"_s, cashAnswer, cashPlaces});
  registerManualBooking(etaxServiceName(), {{}, etaxAnswer, etaxPlaces});
}
