/*
 * Issues and cancels the receipts of one month's bills, row by row, on the user-interface thread.
 * Both entry functions first settle what earlier batches left open, so that a bill's state is
 * current before the loop reads it again. Cash receipts go through CashReceiptRequests, which
 * books by way of cashBooking; invoices are carried here step by step: lock the bill, choose a
 * number, open the journal entry, send, keep the answer, book it. The Books cursors are shared by
 * the helpers, and the cursor's place on the bill is part of the contract between them. An outcome
 * that stays unknown leaves the journal entry open, and the bill is not sent again until that
 * entry is settled.
 */
#include "cms/billing/receipts/receipt_batch.h"

#include "cms/billing/receipts/receipt_bookings.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/document_marks.h"
#include "foundation/journal/request_journal.h"
#include "foundation/net/peer_wait.h"
#include "foundation/routines/number_routines.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/period_tables.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/etax/etax_answers.h"
#include "tax/etax/etax_cancel.h"
#include "tax/etax/etax_link.h"
#include "tax/etax/etax_requests.h"
#include "tax/etax/invoice_record.h"
#include "tax/invoices/tax_numbering.h"

namespace {

using namespace Qt::StringLiterals;

const QString kBatchMissingNumber = u"영수번호없음"_s;
const QString kBatchCancelReason = u"발행취소"_s;
// Start of the documents receiptBillDocument makes. Settling uses it to tell the requests of bills
// from those of the book's own invoices.
const QString kBillPrefix = u"BILL|"_s;

// DBF text fields are padded with blanks, so they are trimmed before they are compared with a
// state or number.
QString batchText(const dbf::Table& table, QStringView field) { return table.text(field).trimmed(); }

// The bills of the month and the books, open for the whole batch.
struct Books {
  dbf::Table bills, cash, invoices;

  Books(const QString& dataFolder, const QString& period) {
    xOpenBillM(dataFolder, bills, true, false, period);
    // Order 0 is the plain record order: this file reaches bills by record number, not by a key.
    bills.setOrder(0);
    xOpenSLECASH(dataFolder, cash, true, false);
    cash.setOrder(cash.orderOf(u"SLEC18"));
    xOpenSLTAX(dataFolder, invoices, true, false);
    invoices.setOrder(invoices.orderOf(u"SLTAX01"));
  }

  // Goes to the bill of row; false when it is gone or no longer in state
  // (one of states).
  bool billStillIn(const ReceiptRow& row, const QStringList& states) {
    // Leaves the cursor on the bill. receiptBillDocument and the reads of BCMS53 in the callers
    // depend on that, so nothing may move bills in between.
    bills.go(row.recNo);
    return !bills.eof() && !bills.isDeleted() && states.contains(batchText(bills, u"BCMS55"));
  }

  // Writes the receipt fields of the bill of row, locked: a refusal of the
  // batch itself (nothing was asked of a service).
  void refuse(const ReceiptRow& row, const QString& number, const QString& result, const QString& state) {
    // A null number or state means "keep the field", which an empty but non-null string would not:
    // that one blanks it. The cancel batch passes null for both, so a bill it cannot withdraw
    // keeps its number and stays approved, with only the reason changed.
    bills.go(row.recNo);
    bills.lockRecord();
    if (!number.isNull()) bills.setText(u"BCMS53", number);
    bills.setText(u"BCMS54", cp949::cutToWidth(result, 20));
    if (!state.isNull()) bills.setText(u"BCMS55", state);
    bills.unlockRecord();
  }
};

// Finds number (trimmed) in book by its tag on field; false when no live
// row holds it.
bool seekBatchNumber(dbf::Table& book, QStringView field, const QString& number) {
  // The index key is ten wide, so "A12" is sought as "A12" and seven blanks. On success the cursor
  // stays on the row, and the cancel batch reads the original receipt from there.
  return !number.isEmpty() && book.seek(xPadRight(number, 10)) && batchText(book, field) == number;
}

// "2024.03.15" becomes "20240315".
QString batchCompactDate(const QString& date) { return QString(date).remove(u'.'); }

// Builds the invoice as it is sent, with one summary line for the whole amount. The booking does
// not reuse this object: registerPlaces fills the book from the bill again, so a field changed
// here has its counterpart there.
TTaxBaro invoiceOf(const ReceiptRow& row, const QString& number, const QString& writeDate,
                   const ReceiptAmounts& amounts, const ReceiptGoods& goods) {
  TTaxBaro invoice;
  invoice.number = number;
  invoice.company = row.company;
  invoice.ceo = row.ceo;
  invoice.address1 = row.address1;
  invoice.address2 = row.address2;
  invoice.businessKind = row.businessType;
  invoice.businessItem = row.businessItem;
  invoice.businessNo = row.idNumber;
  invoice.contact = row.contact;
  invoice.mobile = row.mobile;
  invoice.email = row.email;
  invoice.receiptOrClaim = u"영수"_s;
  invoice.issueDate = writeDate;
  invoice.paymentKind = u"현금"_s;
  invoice.linkState = u"연동예정"_s;
  invoice.supplyTotal = amounts.supply;
  invoice.vatTotal = amounts.vat;
  invoice.grandTotal = amounts.total;
  invoice.lineCount = TTaxBaro::kSummaryEntry;
  invoice.summaryOnly = true;
  // The supply amount stands twice because the quantity is 1, which makes the unit price equal to
  // the line's amount.
  invoice.summary() = {batchCompactDate(writeDate), goods.GName, goods.GSpec, 1, amounts.supply, amounts.supply,
                       amounts.vat};
  return invoice;
}

// The lock a batch holds from choosing an invoice's number until its
// journal row holds it, so that two PCs never send one number: the number
// is after the book's last and after every number an invoice went out
// under (tax_numbering.h).
const QString kInvoiceNumbering = u"NUMBER|SLTAX"_s;
// How long issueInvoice waits for the numbering lock before it passes the bill over. The lock on
// the bill itself is asked for without this wait.
constexpr std::chrono::seconds kNumberingWait{30};

// Runs call with a fresh e-tax link through awaitPeer; stopped tells
// whether the user stopped it. The link's last answer is kept in answer.
void callEtax(const QString& what, bool& stopped, EtaxWireAnswer& answer, const std::function<void(EtaxLink&)>& call) {
  // The stop flag exists only inside the callback, so it is copied out before the exception goes
  // on to the caller. stopped is touched only when call throws: a call that finished although the
  // user pressed stop still counts as finished. answer, in turn, is set only when call returns.
  awaitPeer(what, [&](const net::StopFlag& stop) {
    EtaxLink link;
    link.setStop(&stop);
    try {
      call(link);
    } catch (...) {
      stopped = stop.load();
      throw;
    }
    answer = link.lastAnswer();
  });
}

// Settles the e-tax rows of bills earlier batches left open, of every
// month and kind: one that never went out is closed, a kept answer is
// booked, one without is asked after (held, withdrawn, or it stays open,
// named). Rows of the book's own invoices are named: the link screen
// settles them.
void settleInvoices(const QString& dataFolder, RequestJournal& journal, const ReceiptGoods& goods,
                    ReceiptBatchCounts& counts) {
  EtaxLink office;
  sendEtaxUnderOffice(dataFolder, office, journal);
  for (const JournalEntry& listed : journal.unsettled(etaxServiceName())) {
    const QString& document = listed.request.document;
    // Each line written while settling counts as news, since it concerns a request from an earlier
    // batch.
    const auto report = [&](const QString& what) {
      counts.documents.append(CashReceiptRequests::line(document, what));
      counts.hasNews = true;
    };
    if (!document.startsWith(kBillPrefix)) {
      report(u"전자세금계산서 연동의 요청이 확정되지 않음 - 연동 화면에서 정리"_s);
      continue;
    }
    // Held to the end of this pass of the loop, so that asking, keeping the answer and booking are
    // one step to other PCs.
    DocumentLock lock(dataFolder, etaxServiceName(), document);
    if (!lock.isHeld()) {
      report(heldElsewhereNote());
      continue;
    }
    // The list was read before the lock was held. The entry is therefore read again, and skipped
    // when a newer request has followed it or another run has settled it meanwhile.
    std::optional<JournalEntry> entry = journal.last(etaxServiceName(), document);
    if (!entry || entry->row != listed.row || entry->isSettled()) continue;
    if (entry->state == RequestState::Apart) {
      report(u"따로 둔 요청 ("_s + entry->readableNote() + u')');
      continue;
    }
    // An entry still only opened was never marked as sending, so there is nothing to ask the
    // service. Closing it frees the bill for the loop that follows.
    if (entry->state == RequestState::Opened) {
      journal.closeUnsent(*entry, u"보내지 않음"_s);
      continue;
    }
    // The two kinds keep different keys: a withdrawal stores the management key itself, a
    // registration stores it together with the book number and the write date (etaxNumberedKey).
    const bool withdrawal = entry->request.kind == QStringView(kEtaxDeleteKind);
    const QString key = withdrawal ? entry->request.key : etaxNumberedKeyOf(entry->request.key).managementKey;
    // Only an entry that went out without a kept answer is asked after. One whose answer is
    // already kept skips this block and goes straight to the booking.
    if (entry->state == RequestState::Sending) {
      AnswerOutcome held = AnswerOutcome::Unknown;
      bool stopped = false;
      try {
        awaitPeer(u"연동문서번호를 확인하는 중입니다... (%1)"_s.arg(requestLabel(document, key)), [&](const net::StopFlag& stop) {
          EtaxLink link;
          link.setStop(&stop);
          held = askEtaxService(dataFolder, link, key, withdrawal, entry->request.under);
          stopped = stop.load();
        });
      } catch (const Failure& failure) {
        // A transport failure leaves held at Unknown, and the entry stays open below. Other
        // failures end the batch.
        if (failure.kind() != Failure::Kind::IoError) throw;
      }
      // An answer that arrives after the user pressed stop is not used either; the entry waits for
      // the next batch.
      if (held == AnswerOutcome::Unknown || stopped) {
        journal.leaveOpen(*entry, u"등록 여부 확인 불가"_s);
        report(u"이전 요청("_s + key + u")의 결과를 확인하지 못함 - 다시 보내지 않음"_s);
        continue;
      }
      const bool done = held == AnswerOutcome::Done;
      // The answer is kept before anything is booked. If the booking is interrupted, the next
      // batch finds the answer in the journal and books it without asking the service again.
      journal.answer(*entry, keepEtaxAnswer({done, done ? (withdrawal ? u"연동취소"_s : u"연동완료"_s)
                                                        : (withdrawal ? u"연동유지"_s : u"등록되지 않음"_s),
                                             key}));
    }
    // Read back from the entry, so that an answer kept earlier and one just obtained take the same
    // way into the books.
    const EtaxAnswer answer = etaxAnswerKept(*entry);
    // A registration the service does not hold puts the bill in the failed state, which the issue
    // loop accepts, so the same run can send it anew. Invoices settled here are named in documents
    // but do not add to issued or refused.
    journal.book(*entry, invoiceBillPlaces(dataFolder, *entry, answer, goods),
                 answer.done ? u"연동완료"_s : u"발행 실패"_s);
    if (withdrawal)
      report(u"이전 승인취소("_s + key + (answer.done ? u") 확인: 취소됨"_s : u") 확인: 취소되지 않음"_s));
    else
      report(u"이전 승인작업의 발행("_s + key + (answer.done ? u") 확인: 발행됨"_s : u") 확인: 등록되지 않아 다시 발행"_s));
  }
}

// The places of a cash answer for a bill, counting it.
CashBook cashBooking(const QString& dataFolder, const ReceiptGoods& goods, ReceiptBatchCounts& counts) {
  // Counts each answer as it is booked, settled ones included; an accepted cancel also adds to
  // issued. dataFolder and counts are captured by reference and must outlive the returned
  // function, while goods is copied.
  return [&dataFolder, goods, &counts](const QString& document, bool cancel, const CashAnswer& answer) {
    ++(answer.result == CashAnswer::Result::Accepted ? counts.issued : counts.refused);
    return cashReceiptBillPlaces(dataFolder, document, cancel, answer, goods);
  };
}

// One issue run over one month. It keeps a reference to the sale hook and, during run(), a pointer
// to a local of run(), so it must not outlive the call that made it.
class IssueRun {
 public:
  IssueRun(const QString& dataFolder, const QString& period, const ReceiptGoods& goods, QDate today,
           const ReceiptSaleHook& onSale)
      : m_dataFolder(dataFolder), m_period(period), m_goods(goods), m_today(today), m_onSale(onSale),
        m_books(dataFolder, period) {}

  ReceiptBatchCounts run(const QList<ReceiptRow>& rows) {
    CashReceiptApprovalLink link(m_dataFolder);
    CashReceiptRequests requests(m_dataFolder, link);
    m_requests = &requests;
    // Settling comes before the loop: a bill found approved then drops out at billStillIn, and one
    // found refused is tried again.
    m_counts.documents += requests.settle(kBillPrefix, cashBooking(m_dataFolder, m_goods, m_counts));
    settleInvoices(m_dataFolder, m_journal, m_goods, m_counts);
    // Taken before the loop, because the loop also adds lines for ordinary approvals, which are
    // not news in themselves.
    m_counts.hasNews = m_counts.hasNews || !m_counts.documents.isEmpty();
    for (const ReceiptRow& row : rows) {
      if (row.ticked) continue;
      // Reads the state afresh and puts the cursor on the bill for the two issue functions. The
      // empty QString matches a bill whose BCMS55 is blank.
      if (!m_books.billStillIn(row, {receipt_state::kNone, receipt_state::kFailed, receipt_state::kWaiting, QString()}))
        continue;
      const ReceiptAmounts amounts = receiptAmountsOf(row.amount);
      if (row.kind == receipt_kind::kCash)
        issueCash(row, amounts);
      else if (row.kind == receipt_kind::kInvoice)
        issueInvoice(row, amounts);
      // Set only by callEtax, when a registration was stopped. Stopping one of the inquiries does
      // not end the batch.
      if (m_counts.stopped) break;
    }
    return m_counts;
  }

 private:
  void report(const QString& document, const QString& what) {
    m_counts.documents.append(CashReceiptRequests::line(document, what));
  }

  void issueCash(const ReceiptRow& row, const ReceiptAmounts& amounts) {
    const QString document = receiptBillDocument(m_books.bills, m_period);
    // The three empty values are what a cancel carries: the approval number, the date of the
    // original receipt and the reason.
    const CashAnswer answer =
        m_requests->send({document, false, row.idNumber, row.idKind, amounts.supply, amounts.vat, {}, {}, {}},
                         cashBooking(m_dataFolder, m_goods, m_counts));
    report(document, CashReceiptRequests::describe(answer));
    switch (answer.result) {
      case CashAnswer::Result::Accepted:
        sold(row, amounts, u"현금영수"_s);
        break;
      case CashAnswer::Result::Refused:
        // With a stamp, the refusal was booked and counted through cashBooking. Without one, no
        // booking ran, so the bill is written and counted here; doing both would count the row
        // twice.
        if (answer.stamp.isEmpty()) {  // held back by the batch: nothing went out
          m_books.refuse(row, proposeCashReceiptNumber(m_books.cash).number, answer.message, receipt_state::kFailed);
          ++m_counts.refused;
        }
        break;
      // The bill is left untouched in these three cases, so it keeps its state and is seen again
      // by the next batch.
      case CashAnswer::Result::HeldElsewhere:
      case CashAnswer::Result::Blocked:
      case CashAnswer::Result::Unsettled:
        ++m_counts.refused;
        break;
      default:
        break;
    }
    m_counts.hasNews = m_counts.hasNews || CashReceiptRequests::isNews(answer);
  }

  // The invoice of row, registered through the request journal under the
  // bill's lock: a bill another run holds, issued meanwhile, or whose last
  // request is unsettled is passed over and named.
  void issueInvoice(const ReceiptRow& row, const ReceiptAmounts& amounts) {
    const QString document = receiptBillDocument(m_books.bills, m_period);
    // Held until the function returns, through the booking, so that a second PC cannot start on
    // the same bill between the answer and the books.
    DocumentLock lock(m_dataFolder, etaxServiceName(), document);
    if (!lock.isHeld()) {
      report(document, heldElsewhereNote());
      m_counts.hasNews = true;
      ++m_counts.refused;
      return;
    }
    // The check in run() was made without the lock. Another PC may have issued the bill and
    // released it in between, so the state is read once more.
    if (!m_books.billStillIn(row, {receipt_state::kNone, receipt_state::kFailed, receipt_state::kWaiting, QString()})) {
      report(document, u"다른 실행에서 이미 발행함"_s);
      return;
    }
    // While the last request is open the service may already hold an invoice for this bill; a
    // second one would bill the member twice.
    if (const std::optional<JournalEntry> last = m_journal.last(etaxServiceName(), document); last && !last->isSettled()) {
      report(document, u"이전 발행 요청("_s + last->request.key + u")이 확정되지 않아 보내지 않음"_s);
      m_counts.hasNews = true;
      ++m_counts.refused;
      return;
    }
    if (bookedAgain(document)) return;
    // Kept behind a pointer so that it can be released in the middle of the call, as soon as the
    // journal holds the number. On the early returns it is released with the function.
    auto numbering = std::make_unique<DocumentLock>(m_dataFolder, etaxServiceName(), kInvoiceNumbering, kNumberingWait);
    if (!numbering->isHeld()) {
      report(document, u"다른 PC에서 문서번호를 정하는 중이라 보내지 않음"_s);
      m_counts.hasNews = true;
      ++m_counts.refused;
      return;
    }
    const BookNumberResult proposed = proposeTaxDocumentNumber(m_books.invoices);
    if (!proposed.ok()) {
      m_books.refuse(row, proposed.number, proposed.refusal, receipt_state::kFailed);
      ++m_counts.refused;
      return;
    }
    const QString number = proposed.number.trimmed();
    // The row's withdrawal date or today, in the form 2024.03.15. It travels in the journal key,
    // so a booking made on a later day still shows the date sent.
    const QString writeDate = m_goods.GDate ? row.withdrawalDate : m_today.toString(u"yyyy.MM.dd"_s);
    const TTaxBaro invoice = invoiceOf(row, number, writeDate, amounts, m_goods);
    // Filled only when the link has chosen a key. After the call, an empty entry therefore means
    // that the request never reached the journal.
    std::optional<JournalEntry> entry;
    QString key, result, issueDate;
    EtaxWireAnswer said;
    std::optional<Failure> failed;
    try {
      callEtax(u"전자세금계산서를 발행하는 중입니다... (%1)"_s.arg(requestLabel(document, row.name)), m_counts.stopped, said, [&](EtaxLink& link) {
        const QString kind = QString::fromUtf16(kEtaxRegisterKind);
        const EtaxGoingOut goingOut(m_dataFolder, link, QString(), kind);
        // The order matters: the journal entry with the number is opened first, and only then is
        // the numbering lock released. The other way round, another PC could propose the same
        // number in the gap.
        link.KeyChosen = [&](const QString& chosen) {
          entry = goingOut.open(m_journal, {etaxServiceName(), document, kind,
                                            etaxNumberedKey(chosen, number, writeDate), amounts.total});
          numbering.reset();  // the journal holds the number now
          return m_journal.sending(*entry);
        };
        link.RegistInvoice(m_dataFolder, invoice, key, result, issueDate);
      });
    } catch (const Failure& failure) {
      if (failure.kind() != Failure::Kind::IoError) throw;
      // A transport failure does not decide the outcome, because the request may have arrived. Its
      // text is kept as the result and the service is asked below.
      failed = failure;
      result = failure.text();
    }
    if (entry && entry->isSettled()) {  // another request was in flight on the bill
      report(document, entry->readableNote());
      ++m_counts.refused;
      return;
    }
    // The call failed before a key was chosen, so there is nothing to settle later and the refusal
    // goes straight into the bill.
    if (!entry) {
      m_books.refuse(row, number, result, receipt_state::kFailed);
      ++m_counts.refused;
      return;
    }
    m_journal.reached(*entry, "sent");
    const QString managementKey = etaxNumberedKeyOf(entry->request.key).managementKey;
    const AnswerOutcome outcome = failed ? AnswerOutcome::Unknown : etaxAnswerOutcome(EtaxCall::Register, said);
    // The inquiry goes by the management key on a fresh link. Its own transport failure is
    // swallowed and leaves held at Unknown.
    if (outcome == AnswerOutcome::Unknown) {
      AnswerOutcome held = AnswerOutcome::Unknown;
      try {
        awaitPeer(u"연동문서번호를 확인하는 중입니다... (%1)"_s.arg(requestLabel(document, managementKey)), [&](const net::StopFlag& stop) {
          EtaxLink link;
          link.setStop(&stop);
          held = askEtaxService(m_dataFolder, link, managementKey, false, entry->request.under);
        });
      } catch (const Failure& failure) {
        if (failure.kind() != Failure::Kind::IoError) throw;
      }
      // Still unknown: the bill keeps its state and the entry stays open, at most 60 characters of
      // the reason with it. The next batch asks again in settleInvoices before it may send this
      // bill.
      if (held == AnswerOutcome::Unknown) {
        m_journal.leaveOpen(*entry, result.left(60));
        report(document, u"결과를 알 수 없음 - 다음 승인작업에서 연동문서번호 "_s + managementKey + u"를 조회"_s);
        m_counts.hasNews = true;
        ++m_counts.refused;
        return;
      }
      // The registration was confirmed by the inquiry only, and result may hold an error text.
      // Today's date is kept in its place when the invoice is held, and the text when it is not.
      m_journal.answer(*entry, keepEtaxAnswer({held == AnswerOutcome::Done,
                                               held == AnswerOutcome::Done ? m_today.toString(u"yyyy.MM.dd"_s) : result,
                                               managementKey}));
    } else {
      m_journal.answer(*entry, keepEtaxAnswer({outcome == AnswerOutcome::Done, result, managementKey}));
    }
    const EtaxAnswer answer = etaxAnswerKept(*entry);
    // Writes the invoice, its line and the bill, or only the bill when the service refused. The
    // refusal therefore needs no call of refuse() below.
    m_journal.book(*entry, invoiceBillPlaces(m_dataFolder, *entry, answer, m_goods),
                   answer.done ? u"연동완료"_s : u"발행 실패"_s);
    if (!answer.done) {
      ++m_counts.refused;
      return;
    }
    ++m_counts.issued;
    report(document, u"발행 "_s + managementKey);
    sold(row, amounts, u"전자세금"_s);
  }

  // Whether the bill was put back to before a registration the service
  // holds (its last registration or withdrawal a registration done): it is
  // booked from the journal then, never registered again.
  bool bookedAgain(const QString& document) {
    // The later of the two kinds decides: after a withdrawal the registration no longer stands,
    // and the bill may be sent as new.
    std::optional<JournalEntry> registered =
        m_journal.last(etaxServiceName(), document,
                       {QString::fromUtf16(kEtaxRegisterKind), QString::fromUtf16(kEtaxDeleteKind)});
    if (!registered || !m_journal.trusted(*registered) || registered->request.kind != QStringView(kEtaxRegisterKind))
      return false;
    const EtaxAnswer answer = etaxAnswerKept(*registered);
    if (!answer.done) return false;
    // The entry is settled already, so it is booked once more rather than answered. This path adds
    // nothing to issued and does not call the sale hook.
    m_journal.bookAgain(*registered, invoiceBillPlaces(m_dataFolder, *registered, answer, m_goods));
    report(document, u"이전 발행("_s + answer.key + u")이 서비스에 있어 다시 보내지 않고 장부에 다시 반영 (자료를 되돌린 것으로 보임)"_s);
    m_counts.hasNews = true;
    return true;
  }

  // The sale hook, told of a receipt the bill of row holds now.
  void sold(const ReceiptRow& row, const ReceiptAmounts& amounts, const QString& kindWord) {
    if (!m_onSale) return;
    // The booking wrote the number through its own table, so the bill is gone to again before
    // BCMS53 is read.
    m_books.bills.go(row.recNo);
    // Filled by position in the order of ReceiptSale: the tax comes before the total, then the
    // quantity 1, then the supply amount.
    m_onSale({m_goods.GCode, m_goods.GName, m_goods.GSpec, kindWord, batchText(m_books.bills, u"BCMS53"), amounts.vat,
              amounts.total, 1, amounts.supply, row.salesPerson, row.withdrawalDate, row.memberInfo, row.name,
              row.customerNo, m_goods.GBuru});
  }

  QString m_dataFolder;
  QString m_period;
  ReceiptGoods m_goods;
  QDate m_today;
  const ReceiptSaleHook& m_onSale;
  Books m_books;
  ReceiptBatchCounts m_counts;
  CashReceiptRequests* m_requests = nullptr;
  // Initialized from m_dataFolder, which must stay declared above it.
  RequestJournal m_journal{m_dataFolder};
};

}  // namespace

ReceiptBatchCounts runReceiptIssue(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                   const ReceiptGoods& goods, QDate today, const ReceiptSaleHook& onSale) {
  IssueRun run(dataFolder, period, goods, today, onSale);
  return run.run(rows);
}

ReceiptBatchCounts runReceiptCancel(const QString& dataFolder, const QString& period, const QList<ReceiptRow>& rows,
                                    const ReceiptCancelHook& onCancel) {
  Books books(dataFolder, period);
  ReceiptBatchCounts counts;
  // The caller passes no goods to a cancel, but settling may have to book an issue from an earlier
  // batch, and that needs them.
  const ReceiptGoods goods = readReceiptGoods();
  CashReceiptApprovalLink link(dataFolder);
  CashReceiptRequests requests(dataFolder, link);
  RequestJournal journal(dataFolder);
  counts.documents += requests.settle(kBillPrefix, cashBooking(dataFolder, goods, counts));
  settleInvoices(dataFolder, journal, goods, counts);
  counts.hasNews = !counts.documents.isEmpty();
  for (const ReceiptRow& row : rows) {
    if (!row.ticked || !books.billStillIn(row, {receipt_state::kApproved})) continue;
    const QString number = batchText(books.bills, u"BCMS53");
    const QString document = receiptBillDocument(books.bills, period);
    const bool cash = row.kind == receipt_kind::kCash;
    if (!cash && row.kind != receipt_kind::kInvoice) continue;
    if (!seekBatchNumber(cash ? books.cash : books.invoices, cash ? u"SLEC18" : u"SLTAX01", number)) {
      // The bill points to a receipt its book does not hold, so there is nothing to withdraw; its
      // number and approved state are kept.
      books.refuse(row, QString(), kBatchMissingNumber, QString());
      ++counts.refused;
      continue;
    }
    bool cancelled = false;
    if (cash) {
      const dbf::Table& book = books.cash;
      // The identification, amounts, approval number and date are taken from the booked receipt,
      // not worked out again from the bill, so that the cancel names what was approved.
      const CashAnswer said = requests.send(
          {document, true, batchText(book, u"SLEC04"), batchText(book, u"SLEC03"), qint64(book.number(u"SLEC06")),
           qint64(book.number(u"SLEC07")), batchText(book, u"SLEC05"), batchText(book, u"SLEC01"), kBatchCancelReason},
          cashBooking(dataFolder, goods, counts));
      counts.documents.append(CashReceiptRequests::line(document, CashReceiptRequests::describe(said)));
      if (said.result == CashAnswer::Result::HeldElsewhere || said.result == CashAnswer::Result::Blocked ||
          said.result == CashAnswer::Result::Unsettled)
        ++counts.refused;
      counts.hasNews = counts.hasNews || CashReceiptRequests::isNews(said);
      cancelled = said.result == CashAnswer::Result::Accepted;
    } else {
      const QString storedKey = batchText(books.invoices, u"SLTAX28");
      EtaxCancelOutcome outcome;
      try {
        awaitPeer(u"전자세금계산서의 연동을 취소하는 중입니다... (%1)"_s.arg(requestLabel(document, storedKey)), [&](const net::StopFlag& stop) {
          EtaxLink etax;
          etax.setStop(&stop);
          try {
            // Does its own journal work and books through the callback. The outcome is declared
            // outside the call so that a transport failure can still leave its text in it.
            outcome = cancelEtaxRegistration(dataFolder, document, storedKey, etax,
                                             [&](const JournalEntry& entry, const EtaxAnswer& answer) {
                                               return invoiceBillPlaces(dataFolder, entry, answer, goods);
                                             });
          } catch (...) {
            counts.stopped = stop.load();
            throw;
          }
        });
      } catch (const Failure& failure) {
        if (failure.kind() != Failure::Kind::IoError) throw;
        outcome.resultText = failure.text();
      }
      cancelled = outcome.cancelled;
      ++(cancelled ? counts.issued : counts.refused);
      if (!cancelled) {
        books.bills.go(row.recNo);
        // When the refusal was already booked, the bill shows this text and is left alone.
        // Otherwise the reason is written here; the comparison cuts and trims it as refuse() and
        // the read do.
        if (batchText(books.bills, u"BCMS54") != cp949::cutToWidth(outcome.resultText, 20).trimmed())
          books.refuse(row, QString(), outcome.resultText, QString());
      }
    }
    if (cancelled && onCancel) onCancel(number);
    if (counts.stopped) break;
  }
  return counts;
}
