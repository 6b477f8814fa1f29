#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CashReceiptApprovalLink;
struct BookingPlace;
struct CashAnswer;
struct JournalEntry;

namespace dbf {
class Table;
}

// The send run of the approval screen: every row of the send list that the
// service still has to hear about, sent through the approval link, each
// answer written to its row at once (locked, written, committed).

// The send list's filter: rows neither approved nor cancelled, and with
// markedCount above 0 only those carrying mark (which reaches the
// expression only as a literal).
QString cashReceiptSendFilter(const QString& mark, int markedCount);

struct CashReceiptSendCounts {
  int sent = 0;
  int failed = 0;
  // Per receipt the run touched, earlier requests it settled among them:
  // "1000-00001: 승인 A00000001".
  QStringList documents;
  // Whether documents holds news: requests of earlier runs settled, or
  // receipts left waiting.
  bool hasNews = false;
};

// The reason the send run cancels planned cancellations with.
inline const QString kSendRunReason = QStringLiteral("거래취소");

// The request journal's name of the receipt numbered number: "SLEC|" and
// the number.
QString cashReceiptDocument(const QString& number);

// Writes an answer of the approval service into the book row of document
// (found in book by its number; book in SLEC18 order), locked and
// committed. An issue: accepted, the state "승인완료", the approval number,
// the message, the stamp and its date; refused or not known, "승인실패" and
// the message; undone by a network cancel, "승인실패", "망취소성공" and the
// network cancel's number. A cancel: accepted, writeCashReceiptCancel with
// reason; otherwise the message (or "망취소성공") in SLEC23.
void writeCashReceiptAnswer(dbf::Table& book, const QString& document, bool cancel, const QString& reason,
                            const CashAnswer& answer);

// Writes on the book row of document that the answer to its request was
// lost (kCashNoAnswer in the result field of an issue, SLEC13, keeping the
// request's mark; in SLEC23 of a cancel), locked and committed. The state
// stays as it was until the request is settled.
void writeCashReceiptNoAnswer(const QString& dataFolder, const QString& document, bool cancel);

// The place ("receipt") the booking of an answer for the book row of
// document writes: writeCashReceiptAnswer into a cursor of its own, unless
// the row shows that answer already (or is gone).
QList<BookingPlace> cashReceiptBookPlaces(const QString& dataFolder, const QString& document, bool cancel,
                                          const QString& reason, const CashAnswer& answer);

// "전송결과: 완료(n), 실패(m)".
QString cashReceiptSendResultText(const CashReceiptSendCounts& counts);

// Whether the book holds the receipt of document ("SLEC|1000-00001").
bool cashReceiptHeld(const QString& dataFolder, const QString& document);
// Why the book's receipt of document is not the one issue, the journal's
// issue of that number, sent (another identification number or amount:
// its number handed out again); empty when it is, and for a document that
// is no receipt of the book.
QString cashReceiptDiffers(const QString& dataFolder, const JournalEntry& issue);

// Runs the send over the rows list reaches (its order and filter as set,
// the send list): first the settling of the requests earlier runs left
// without a known answer (cash_receipt_requests.h), and the network cancel
// of every failed row whose message is "자동취소" that no journal row
// knows, then the send of every row through the request journal (a row
// whose last request is unsettled, or that another PC holds, is passed
// over and named): planned cancellations
// are cancelled with the reason "거래취소", rows still waiting for a
// network cancel and approved or cancelled rows are passed over, the rest
// issued. beforeRow runs before each row (the screen lets its events run).
// Engine failures throw Failure and end the run; rows written so far stay.
CashReceiptSendCounts runCashReceiptSend(dbf::Table& list, CashReceiptApprovalLink& link,
                                         const std::function<void()>& beforeRow = {});
