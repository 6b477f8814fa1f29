#include "cms/billing/manual_bookings.h"

#include "cms/billing/cards/card_lost_charges.h"
#include "cms/billing/cards/card_requests.h"
#include "cms/billing/field_values.h"
#include "cms/billing/receipts/receipt_bookings.h"
#include "cms/billing/receipts/receipt_goods.h"
#include "cms/members/records/bill_states.h"
#include "cms/members/records/cms_codes.h"
#include "cms/members/register/member_manual_bookings.h"
#include "cms/members/link/bank_link_settings.h"
#include "foundation/settings/settings.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/etax/etax_settings.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/manual_settlement.h"
#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_send_run.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/etax_screen_rules.h"

#include <QDate>
#include <QUrl>


namespace {

using namespace Qt::StringLiterals;
using Orphan = ManualBooking::Orphan;

const QString kNotDoneByHand = u"수동정리 처리안됨"_s;

bool isBill(const JournalEntry& entry) { return entry.request.document.startsWith(u"BILL|"); }

QString today() { return QDate::currentDate().toString(u"yyyy.MM.dd"_s); }

QString text(const dbf::Table& table, const char16_t* field) { return table.text(QStringView(field)).trimmed(); }

// A bill of the receipt batch's form ("BILL|period|customer|payer|
// discriminator"), found; none when the document is no such bill.
bool seekBill(const QString& dataFolder, const QString& document, dbf::Table& bills) {
  return document.startsWith(u"BILL|") && seekReceiptBill(dataFolder, document, bills);
}

// --- The card service ---------------------------------------------------------

QString cardAnswer(const JournalEntry& entry, bool done, const QString&) {
  CardAnswer answer;
  answer.done = done;
  answer.amount = entry.request.amount;
  answer.reason = kNotDoneByHand;
  return keepCardAnswer(answer);
}

// What a person typed is refused by name when it is not theirs.
[[noreturn]] void refuseTyped(const JournalEntry& entry, const QString& what, const QString& why) {
  throw Failure(Failure::Kind::InvalidArgument,
                documentLabel(entry.request.document) + u": 입력한 "_s + what + u"는 "_s + why + u" 받지 않습니다."_s);
}

bool askCard(RequestJournal& journal, JournalEntry& entry) {
  CardRequestSettler settler(journal.dataFolder(), {}, journal);
  CardRequestSettler::Result asked;
  if (settler.ask(entry, asked)) return true;
  if (!asked.notTheRows.isEmpty())
    refuseTyped(entry, u"출금일 순번("_s + entry.request.key + u')', u"서비스에 "_s + asked.notTheRows + u"이 있어"_s);
  return false;
}

// A card bill in flight: a charge while it is to withdraw
// (its key, date and sequence, typed: the service holds it under them), a
// cancel once withdrawn with no receipt of the bill to issue (its charge's
// date and sequence on the bill).
std::optional<Orphan> cardOrphan(const QString& dataFolder, const QString& document, const QString& typed) {
  dbf::Table bills;
  if (!seekBill(dataFolder, document, bills) || text(bills, u"BCMS51") != kCardMethod) return std::nullopt;
  const QString state = text(bills, u"BCMS21");
  const QString card = cardBillDocument(document.section(u'|', 1, 1), text(bills, u"BCMS02"), text(bills, u"BCMS23"));
  const qint64 due = qint64(bills.number(u"BCMS96"));
  if (state == bill_state::kPlanned || state == bill_state::kFailed) {
    // The charge went out under one of the folder's user IDs, whatever this
    // PC is set to: the typed key is asked and booked under the one the
    // service holds it under.
    const QStringList key = typed.simplified().split(u' ');
    const QString under = key.size() == 2 ? cardIdentityHolding(dataFolder, key[0], key[1]) : QString();
    return Orphan{{cardServiceName(), card, QString::fromUtf16(kCardChargeKind), typed.simplified(), due, under},
                  u"출금일 순번"_s};
  }
  const QString receiptKind = text(bills, u"BCMS52");
  if (state != bill_state::kWithdrawn || receiptKind == u"1" || receiptKind == u"2") return std::nullopt;
  return Orphan{{cardServiceName(), card, QString::fromUtf16(kCardCancelKind),
                 cardRequestKey(text(bills, u"BCMS22"), text(bills, u"BCMS92")), qint64(bills.number(u"BCMS98"))},
                {}};
}

// A charge whose row was lost is asked of the service by its day's
// sequences; a cancel's mark is not asked about.
OrphanAnswer askCardOrphan(const QString& dataFolder, const JournalRequest& request) {
  if (request.kind != QStringView(kCardChargeKind))
    return OrphanAnswer::notAsked();
  return askLostCardCharge(dataFolder, request);
}

// --- The cash-receipt service ---------------------------------------------------

// The receipt of the book that holds approvalNo, other than the
// document's own; empty when none does.
QString receiptHolding(const QString& dataFolder, const QString& approvalNo, const QString& document) {
  dbf::Table book;
  xOpenSLECASH(dataFolder, book, true, false);
  const QString own = document.startsWith(u"SLEC|") ? document.section(u'|', 1) : QString();
  QString holder;
  for (book.goTop(); !book.eof() && holder.isEmpty(); book.skip())
    if (!book.isDeleted() && text(book, u"SLEC05") == approvalNo && text(book, u"SLEC18") != own)
      holder = text(book, u"SLEC18");
  return holder;
}

// An approval another receipt holds already is no answer to this one: two
// receipts would hold one approval, and the real one none.
void holdTypedApproval(RequestJournal& journal, const JournalEntry& entry, const QString& approvalNo) {
  if (const QString holder = receiptHolding(journal.dataFolder(), approvalNo.trimmed(), entry.request.document);
      !holder.isEmpty())
    refuseTyped(entry, u"승인번호("_s + approvalNo.trimmed() + u')',
                documentLabel(u"SLEC|"_s + holder) + u"가 이미 가지고 있어"_s);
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

std::optional<Orphan> cashOrphanOf(const QString& document, const CashRequest& request) {
  return Orphan{{QString::fromUtf16(kCashService), document, request.cancel ? u"cancel"_s : u"issue"_s,
                 cashRequestKey(QString(), request), request.supply + request.vat},
                u"승인번호"_s};
}

// A receipt of the book in flight: its cancel once planned, else its
// issue; a bill of the batch whose receipt is a cash receipt: its cancel
// once approved, else its issue. What the service holds is its approval.
std::optional<Orphan> cashOrphan(const QString& dataFolder, const QString& document, const QString&) {
  dbf::Table bills;
  if (seekBill(dataFolder, document, bills)) {
    if (text(bills, u"BCMS52") != u"2") return std::nullopt;
    const std::optional<ReceiptRow> row = receiptRowOf(dataFolder, document);
    if (!row) return std::nullopt;
    const ReceiptAmounts amounts = receiptAmountsOf(row->amount);
    return cashOrphanOf(document, {document, text(bills, u"BCMS55") == u"1", row->idNumber, row->idKind,
                                   amounts.supply, amounts.vat, {}, {}, {}});
  }
  if (!document.startsWith(u"SLEC|")) return std::nullopt;
  dbf::Table book;
  xOpenSLECASH(dataFolder, book, true, false);
  book.setOrder(book.orderOf(u"SLEC18"));
  const QString number = document.section(u'|', 1);
  if (!book.seek(number) || text(book, u"SLEC18") != number) return std::nullopt;
  const bool cancel = text(book, u"SLEC10") == cash_receipt::kCancelPlanned;
  return cashOrphanOf(document, {document, cancel, text(book, u"SLEC04"), text(book, u"SLEC03"),
                                 qint64(book.number(u"SLEC06")), qint64(book.number(u"SLEC07")),
                                 text(book, u"SLEC05"), text(book, u"SLEC01"), kSendRunReason});
}

// --- The e-tax service ---------------------------------------------------------

bool isWithdrawal(const JournalEntry& entry) { return entry.request.kind == QStringView(kEtaxDeleteKind); }

// The management key a request went out under: a bill's invoice keeps its
// number and date beside it.
QString managementKeyOf(const JournalEntry& entry) {
  return isBill(entry) && !isWithdrawal(entry) ? etaxNumberedKeyOf(entry.request.key).managementKey
                                               : entry.request.key;
}

QString etaxResult(bool done, bool withdrawal) {
  if (!done) return kNotDoneByHand;
  return withdrawal ? u"연동취소"_s : today();
}

QString etaxAnswer(const JournalEntry& entry, bool done, const QString&) {
  return keepEtaxAnswer({done, etaxResult(done, isWithdrawal(entry)), managementKeyOf(entry)});
}

bool askEtax(RequestJournal& journal, JournalEntry& entry) {
  if (entry.request.kind == QStringView(kEtaxAttachKind)) return false;
  const QString key = managementKeyOf(entry);
  AnswerOutcome held = AnswerOutcome::Unknown;
  try {
    awaitPeer(u"연동문서번호를 확인하는 중입니다... (%1)"_s.arg(requestLabel(entry.request.document, key)), [&](const net::StopFlag& stop) {
      EtaxLink link;
      link.setStop(&stop);
      held = askEtaxService(journal.dataFolder(), link, key, isWithdrawal(entry), entry.request.under);
    });
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::IoError) throw;
  }
  if (held == AnswerOutcome::Unknown) return false;
  const bool done = held == AnswerOutcome::Done;
  journal.answer(entry, keepEtaxAnswer({done, done ? etaxResult(true, isWithdrawal(entry)) : u"서비스에 없음"_s, key}));
  return true;
}

QList<BookingPlace> etaxPlaces(RequestJournal& journal, JournalEntry& entry) {
  const EtaxAnswer answer = etaxAnswerKept(entry);
  const QString& document = entry.request.document;
  if (isBill(entry)) return invoiceBillPlaces(journal.dataFolder(), entry, answer, readReceiptGoods());
  if (entry.request.kind == QStringView(kEtaxAttachKind)) return {};
  if (isWithdrawal(entry)) return etaxWithdrawalPlaces(journal.dataFolder(), entry.request.key, answer);
  return etaxInvoicePlaces(journal.dataFolder(), document.section(u'|', 1), answer, entry.request.under);
}

// An invoice of the book in flight: its registration while to register
// (the key typed: the service holds it under it), its update while to
// update, its withdrawal once registered; a bill of the batch whose receipt
// is an invoice: its withdrawal once approved (the key its invoice holds),
// else its registration (the key and the number typed).
std::optional<Orphan> etaxOrphan(const QString& dataFolder, const QString& document, const QString& typed) {
  const QString register_ = QString::fromUtf16(kEtaxRegisterKind);
  dbf::Table bills;
  if (seekBill(dataFolder, document, bills)) {
    if (text(bills, u"BCMS52") != u"1") return std::nullopt;
    const qint64 total = qint64(bills.number(u"BCMS98"));
    if (text(bills, u"BCMS55") != u"1") {
      const QStringList parts = typed.simplified().split(u' ');
      return Orphan{{etaxServiceName(), document, register_,
                     etaxNumberedKey(parts.value(0), parts.value(1), today()), total},
                    u"연동문서번호 문서번호"_s};
    }
    dbf::Table headers;
    xOpenSLTAX(dataFolder, headers, true, false);
    headers.setOrder(headers.orderOf(u"SLTAX01"));
    const QString number = text(bills, u"BCMS53");
    const QString key = headers.seek(number) && text(headers, u"SLTAX01") == number ? text(headers, u"SLTAX28") : QString();
    return Orphan{{etaxServiceName(), document, QString::fromUtf16(kEtaxDeleteKind), key, total}, {}};
  }
  if (!document.startsWith(u"SLTAX|")) return std::nullopt;
  const qint64 recNo = etaxInvoiceRow(dataFolder, document.section(u'|', 1));
  if (recNo == 0) return std::nullopt;
  dbf::Table headers;
  xOpenSLTAX(dataFolder, headers, true, false);
  headers.go(recNo);
  const QString state = text(headers, u"SLTAX29");
  const qint64 total = qint64(headers.number(u"SLTAX15"));
  // A registration whose answer was lost keeps the key it went out under
  // in the row: it is offered.
  if (state == QStringView(kEtaxToRegister))
    return Orphan{{etaxServiceName(), document, register_, typed.isEmpty() ? text(headers, u"SLTAX28") : typed.simplified(),
                   total},
                  u"연동문서번호"_s};
  const QString kind = state == QStringView(kEtaxToUpdate) ? QString::fromUtf16(kEtaxUpdateKind)
                                                          : QString::fromUtf16(kEtaxDeleteKind);
  return Orphan{{etaxServiceName(), document, kind, text(headers, u"SLTAX28"), total}, {}};
}

// The hosts each service is set to now, where the office sets them.
std::pair<QString, QString> cardHost(const QString&) {
  return {cardHostSetting(), bankLinkEndpoint(BankService::Card).host};
}
std::pair<QString, QString> cashHost(const QString& dataFolder) {
  return {cashHostSetting(), CashReceiptApprovalLink(dataFolder).server()};
}
std::pair<QString, QString> etaxHost(const QString& dataFolder) {
  return {etaxHostSetting(), QUrl(readEtaxSettings(dataFolder, perPcSettingsFolder()).SERVICE).host()};
}

}  // namespace

void registerManualBookings() {
  registerManualBooking(cardServiceName(), {{}, askCard, cardAnswer, cardBookingPlaces, cardOrphan, {}, askCardOrphan,
                                            {}, cardHost});
  registerManualBooking(QString::fromUtf16(kCashService), {[](const JournalEntry&) { return u"승인번호"_s; }, {},
                                                           cashAnswer, cashPlaces, cashOrphan, holdTypedApproval, {},
                                                           QString::fromUtf16(kCashNoAnswer), cashHost});
  registerManualBooking(etaxServiceName(), {{}, askEtax, etaxAnswer, etaxPlaces, etaxOrphan, {}, {}, {}, etaxHost});
  registerMemberManualBookings();
}
