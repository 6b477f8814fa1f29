/*
 * Sends the receipts of a list to the approval service and books the answers in the receipts'
 * rows. A run first settles requests left open by earlier runs, then undoes automatically
 * cancelled rows the journal does not know, and only then issues or cancels what remains. Rows and
 * journal requests are tied by a document name, a prefix plus the receipt number, which the
 * booking functions turn back into a key for the book in SLEC18 order. A booking is handed over as
 * a check and a write, so repeating it need not write the row twice. State (SLEC10) and message
 * (SLEC13) together decide how a later run treats a row.
 */
#include "tax/cash_receipts/cash_receipt_send_run.h"

#include "foundation/journal/document_marks.h"
#include "foundation/journal/sent_under.h"
#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "tax/cash_receipts/cash_receipt_approval.h"
#include "tax/cash_receipts/cash_receipt_records.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "foundation/tables/table_openers.h"

#include <QList>

namespace {

// In SLEC13 of a failed row this text is a signal, not just a message: awaitsNetCancel compares
// with it, so changing it would strand rows already written.
const QString kAutoCancelled = QStringLiteral("자동취소");
const QString kNetCancelled = QStringLiteral("망취소성공");
// Its length is also what the booking functions cut off: "SLEC|1000-00001" becomes the key
// "1000-00001".
const QString kDocumentPrefix = QStringLiteral("SLEC|");

// "YYYY.MM.DD" of a stamp "YYYYMMDDHHMMSS".
QString stampDate(const QString& stamp) { return stamp.mid(0, 4) + u'.' + stamp.mid(4, 2) + u'.' + stamp.mid(6, 2); }

// The record numbers of the list, first to last: the run moves by them, so
// a row that leaves the filter when written does not move the walk.
QList<qint64> listRows(dbf::Table& list) {
  QList<qint64> rows;
  for (list.goTop(); !list.eof(); list.skip()) rows.append(list.recNo());
  return rows;
}

// Trimmed because the state is compared whole with the constants, and a DBF text field is padded
// with blanks.
QString state(const dbf::Table& row) { return row.text(u"SLEC10").trimmed(); }
// The message may carry a request's mark, which has to come off before the comparison, or a marked
// row would not be recognised.
bool awaitsNetCancel(const dbf::Table& row) {
  return state(row) == cash_receipt::kFailed && textWithoutMark(row.text(u"SLEC13")) == kAutoCancelled;
}
// The request's amount fields are 32-bit: rows are sent only once
// amountsSetApart has found their amounts within their limits.
qint32 amount(const dbf::Table& row, const char16_t* field) { return qint32(row.number(field)); }

// A row whose amounts may not go (past the book's limits, written by another
// program, say, or of no amount) is not sent: it is marked failed with the
// reason, and counted failed.
bool amountsSetApart(dbf::Table& row, CashReceiptSendCounts& counts) {
  // An empty refusal means the amounts may go, and the row is left untouched. A refused row stays
  // within the send list's filter as failed, so a later run checks it again once its amounts are
  // corrected.
  const QString refusal = cashReceiptSendRefusal(readCashReceiptEntry(row));
  if (refusal.isEmpty()) return false;
  ++counts.failed;
  RowLock lock(row);
  row.setText(u"SLEC10", cash_receipt::kFailed);
  setTextKeepingMark(row, u"SLEC13", refusal);
  row.commit();
  return true;
}

// Undoes a request of an automatically cancelled row written before the
// run kept its requests in the journal.
void netCancel(dbf::Table& row, CashReceiptApprovalLink& link, CashReceiptSendCounts& counts) {
  QString approvalNo, message;
  // The service is asked before the row is locked, so other users are not kept waiting for the row
  // during the call. On failure nothing is written: the row keeps its message and is tried again
  // by the next run.
  if (!link.NetCancel(row.text(u"SLEC04"), row.text(u"SLEC03"), amount(row, u"SLEC06"), amount(row, u"SLEC07"),
                      row.text(u"SLEC24").trimmed(), approvalNo, message)) {
    ++counts.failed;
    return;
  }
  ++counts.sent;
  RowLock lock(row);
  // SLEC05 now holds the network cancel's number. With the message changed, awaitsNetCancel no
  // longer holds for the row, so the second walk of the same run can issue it afresh.
  row.setText(u"SLEC05", approvalNo);
  row.setText(u"SLEC10", cash_receipt::kFailed);
  setTextKeepingMark(row, u"SLEC13", kNetCancelled);
  row.commit();
}

CashRequest requestOf(const dbf::Table& row, bool cancel) {
  // Filled by position, so the order must follow CashRequest's fields. The three empty values at
  // the end are the original's approval number and date and the reason, which only a cancel needs.
  CashRequest request{cashReceiptDocument(row.text(u"SLEC18")), cancel, row.text(u"SLEC04"), row.text(u"SLEC03"),
                      amount(row, u"SLEC06"), amount(row, u"SLEC07"), {}, {}, {}};
  if (cancel) {
    // These are what writeCashReceiptAnswer stored when the issue was accepted: the approval
    // number in SLEC05 and the stamp's date in SLEC01.
    request.origApprovalNo = row.text(u"SLEC05").trimmed();
    request.origDate = row.text(u"SLEC01");
    request.reason = kSendRunReason;
  }
  return request;
}

// An undone request counts as sent, because its network cancel went through. AlreadyDone counts as
// neither, so the two totals can be less than the number of rows handled.
void count(const CashAnswer& answer, CashReceiptSendCounts& counts) {
  if (answer.result == CashAnswer::Result::AlreadyDone) return;
  const bool done = answer.result == CashAnswer::Result::Accepted || answer.result == CashAnswer::Result::Undone;
  ++(done ? counts.sent : counts.failed);
}

}  // namespace

QString cashReceiptDocument(const QString& number) { return kDocumentPrefix + number.trimmed(); }

void writeCashReceiptAnswer(dbf::Table& book, const QString& document, bool cancel, const QString& reason,
                            const CashAnswer& answer) {
  const QString number = document.mid(kDocumentPrefix.size());
  // The whole trimmed number is compared after the seek, so a row whose key merely resembles the
  // number is never written. Without an exact match the answer is dropped silently.
  if (!book.seek(number) || book.text(u"SLEC18").trimmed() != number) return;
  using Result = CashAnswer::Result;
  if (cancel) {
    if (answer.result == Result::Accepted) {
      writeCashReceiptCancel(book, true, reason, answer.approvalNo, answer.message, answer.stamp);
      return;
    }
    // The cancel did not take place, so only SLEC23 tells of it. The state in SLEC10 stays as it
    // was, and a planned cancellation is still planned for the next run.
    RowLock lock(book);
    book.setText(u"SLEC23", answer.result == Result::Undone ? kNetCancelled : answer.message);
    book.commit();
    return;
  }
  RowLock lock(book);
  // An undone issue leaves the date and stamp alone, since no receipt came of it.
  if (answer.result == Result::Undone) {
    book.setText(u"SLEC05", answer.approvalNo);
    book.setText(u"SLEC10", cash_receipt::kFailed);
    // The booking's own write: the row shows the answer, and the request's
    // mark goes with it (its text is not cut for it).
    book.setText(u"SLEC13", kNetCancelled);
    book.commit();
    return;
  }
  const bool accepted = answer.result == Result::Accepted;
  // An answer without a stamp leaves the earlier date and stamp standing. With one,
  // "20240315101500" sets the date to "2024.03.15", the date a later cancel names as the
  // original's.
  if (!answer.stamp.isEmpty()) {
    book.setText(u"SLEC01", stampDate(answer.stamp));
    book.setText(u"SLEC24", answer.stamp);
  }
  if (accepted) book.setText(u"SLEC05", answer.approvalNo);
  book.setText(u"SLEC10", accepted ? cash_receipt::kApproved : cash_receipt::kFailed);
  // This replaces the field's text, so it has to come before the addition to the same field below.
  book.setText(u"SLEC13", answer.message);
  // What it went out under goes with the receipt: its cancel goes under it.
  if (accepted && !answer.under.isEmpty())
    setUnderKeepingText(book, u"SLEC13", keepSentUnder(book.folder(), QString::fromUtf16(kCashService), answer.under));
  book.commit();
}

namespace {

// Opens book on the data folder's book, at the row of document; false when
// no row holds it.
bool openAtReceipt(const QString& dataFolder, const QString& document, dbf::Table& book) {
  // The order has to be set before the seek, which looks for the receipt number in the order now
  // active.
  xOpenSLECASH(dataFolder, book, true, false);
  book.setOrder(book.orderOf(u"SLEC18"));
  const QString number = document.mid(kDocumentPrefix.size());
  return book.seek(number) && book.text(u"SLEC18").trimmed() == number;
}

// Whether the book row at the cursor shows answer of its request already.
bool showsAnswer(const dbf::Table& book, bool cancel, const CashAnswer& answer) {
  using Result = CashAnswer::Result;
  // The result field may carry the mark of the request being booked.
  const auto text = [&](const char16_t* field) { return textWithoutMark(book.text(QStringView(field))); };
  if (cancel) {
    // An accepted cancel is recognised by the state alone; its message is not compared.
    if (answer.result == Result::Accepted) return text(u"SLEC10") == cash_receipt::kCancelled;
    return text(u"SLEC23") == (answer.result == Result::Undone ? kNetCancelled : answer.message.trimmed());
  }
  if (answer.result == Result::Undone)
    return text(u"SLEC10") == cash_receipt::kFailed && text(u"SLEC13") == kNetCancelled &&
           text(u"SLEC05") == answer.approvalNo.trimmed();
  const QString state = answer.result == Result::Accepted ? cash_receipt::kApproved : cash_receipt::kFailed;
  // For an accepted issue SLEC13 is not compared with the message, because what it was sent under
  // shares that field. It is enough that such an entry is there when the answer has one.
  return text(u"SLEC10") == state && text(u"SLEC24") == answer.stamp &&
         (answer.result == Result::Accepted ? answer.under.isEmpty() || !underIn(book.text(u"SLEC13")).isEmpty()
                                            : text(u"SLEC13") == answer.message.trimmed());
}

}  // namespace

void writeCashReceiptNoAnswer(const QString& dataFolder, const QString& document, bool cancel) {
  dbf::Table book;
  if (!openAtReceipt(dataFolder, document, book)) return;
  RowLock lock(book);
  // An issue's field may hold the request's mark, so the text is set around it; a cancel writes to
  // SLEC23 instead, and SLEC13 is not touched.
  if (cancel)
    book.setText(u"SLEC23", QString::fromUtf16(kCashNoAnswer));
  else
    setTextKeepingMark(book, u"SLEC13", QString::fromUtf16(kCashNoAnswer));
  book.commit();
}

QList<BookingPlace> cashReceiptBookPlaces(const QString& dataFolder, const QString& document, bool cancel,
                                          const QString& reason, const CashAnswer& answer) {
  // Both lambdas capture by value, so they can run after the caller's arguments are gone. Each
  // opens its own cursor and leaves the caller's position alone. The check answers true for a
  // missing row as well, so a deleted receipt does not hold up the booking.
  return {{QStringLiteral("receipt"),
           [=] {
             dbf::Table book;
             return !openAtReceipt(dataFolder, document, book) || showsAnswer(book, cancel, answer);
           },
           [=] {
             dbf::Table book;
             if (openAtReceipt(dataFolder, document, book))
               writeCashReceiptAnswer(book, document, cancel, reason, answer);
           }}};
}

QString cashReceiptSendFilter(const QString& mark, int markedCount) {
  QString filter = QStringLiteral("( SLEC10 <> \"%1\" ) .and. ( SLEC10 <> \"%2\" )")
                       .arg(cash_receipt::kApproved, cash_receipt::kCancelled);
  // The mark is joined on after arg has run, so a "%1" inside it stays plain text. With
  // markedCount 0 the mark is ignored and all unsent rows are listed.
  if (markedCount > 0) filter += QStringLiteral(" .and. ( SLEC99 = ") + dbf::quoteLiteral(mark) + QStringLiteral(" )");
  return filter;
}

bool cashReceiptHeld(const QString& dataFolder, const QString& document) {
  dbf::Table book;
  return openAtReceipt(dataFolder, document, book);
}

QString cashReceiptDiffers(const QString& dataFolder, const JournalEntry& issue) {
  dbf::Table book;
  // The prefix is checked first because openAtReceipt cuts off its length without looking at what
  // it cuts.
  if (!issue.request.document.startsWith(kDocumentPrefix) || !openAtReceipt(dataFolder, issue.request.document, book))
    return {};
  if (sentAsRequested(issue, requestOf(book, false))) return {};
  // The book's amount is supply plus tax: 10000 and 1000 show as 11000. The journal's
  // identification number is the third part of the key, counted from 0 between the "|" signs.
  return QStringLiteral("복구한 영수증(%1, %2원)이 요청 기록의 것(%3, %4원)과 다름")
      .arg(book.text(u"SLEC04").trimmed(), QString::number(qint64(book.number(u"SLEC06") + book.number(u"SLEC07"))),
           issue.request.key.section(u'|', 2, 2), QString::number(issue.request.amount));
}

QString cashReceiptSendResultText(const CashReceiptSendCounts& counts) {
  return QStringLiteral("전송결과: 완료(%1), 실패(%2)").arg(counts.sent).arg(counts.failed);
}

CashReceiptSendCounts runCashReceiptSend(dbf::Table& list, CashReceiptApprovalLink& link,
                                         const std::function<void()>& beforeRow) {
  CashReceiptSendCounts counts;
  dbf::Table book;
  xOpenSLECASH(list.folder(), book, true, false);
  book.setOrder(book.orderOf(u"SLEC18"));
  CashReceiptRequests requests(list.folder(), link);
  // Set before settle and send, so that a lost answer in either of them is shown on the receipt's
  // row.
  requests.showUnanswered([&](const QString& document, bool cancel) {
    writeCashReceiptNoAnswer(list.folder(), document, cancel);
  });
  const CashBook write = [&](const QString& document, bool cancel, const CashAnswer& answer) {
    // Settling hands its answers only to this callback, so they are counted here. The sends
    // further down are counted from the answer send returns, and their callback must not count
    // again.
    count(answer, counts);
    return cashReceiptBookPlaces(list.folder(), document, cancel, kSendRunReason, answer);
  };
  // Settling comes first so that the walks below see the states it wrote and do not treat an
  // already answered receipt as open.
  counts.documents += requests.settle(kDocumentPrefix, write);
  counts.hasNews = !counts.documents.isEmpty();
  for (const qint64 recNo : listRows(list)) {
    // beforeRow may let other code run, so the cursor is placed only after it.
    if (beforeRow) beforeRow();
    list.go(recNo);
    // A row the journal knows is left to the journal's own settling; undoing it here too would
    // send a second network cancel.
    if (awaitsNetCancel(list) && !requests.known(cashReceiptDocument(list.text(u"SLEC18")))) netCancel(list, link, counts);
  }
  // The rows are listed anew, since settling and network cancels may have changed which of them
  // pass the filter.
  for (const qint64 recNo : listRows(list)) {
    if (beforeRow) beforeRow();
    list.go(recNo);
    const QString current = state(list);
    // The state is read again from the row and not taken from the filter, because a row can change
    // after the list of record numbers was made.
    if (awaitsNetCancel(list) || current == cash_receipt::kApproved || current == cash_receipt::kCancelled) continue;
    const bool cancel = current == cash_receipt::kCancelPlanned;
    if (!cancel && amountsSetApart(list, counts)) continue;
    const CashRequest request = requestOf(list, cancel);
    const CashAnswer answer = requests.send(request, [&](const QString& document, bool cancel, const CashAnswer& said) {
      return cashReceiptBookPlaces(list.folder(), document, cancel, kSendRunReason, said);
    });
    count(answer, counts);
    counts.documents.append(CashReceiptRequests::line(request.document, CashReceiptRequests::describe(answer)));
    // Ordinary answers add a line but are no news; once set, the flag stays set.
    counts.hasNews = counts.hasNews || CashReceiptRequests::leavesWaiting(answer);
  }
  return counts;
}
