#pragma once

#include "tax/numbering/book_numbers.h"

#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The rows of the cash-receipt book SLECASH.DBF: their states, search key,
// receipt numbers and the writes of the book and its entry dialog.
//
// Every routine works on the caller's cursor, open through xOpenSLECASH;
// engine failures (a lock not had within the time-out, a character CP949
// cannot hold) throw Failure and end the caller's command. User-interface
// thread only.

namespace cash_receipt {

// The approval states of SLEC10 (an empty state: entered, not yet sent).
inline const QString kApproved = QStringLiteral("승인완료");
inline const QString kFailed = QStringLiteral("승인실패");
inline const QString kCancelPlanned = QStringLiteral("취소예정");
inline const QString kCancelled = QStringLiteral("승인취소");

// The kinds of SLEC03.
inline const QString kPersonal = QStringLiteral("개인");
inline const QString kBusiness = QStringLiteral("사업");

// The table tag of the book's rows in the audit log.
inline const QString kAuditTag = QStringLiteral("SLECASH");

}  // namespace cash_receipt

// What the entry dialog shows and saves of one row.
struct CashReceiptEntry {
  QString month;       // SLEC02 "YYYY.MM"
  QString number;      // SLEC18, trimmed
  QString idNo;        // SLEC04, trimmed
  QString kind;        // SLEC03
  QString item;        // SLEC17, trimmed
  qint64 supply = 0;   // SLEC06
  qint64 vat = 0;      // SLEC07
  qint64 total = 0;    // SLEC09
  QString name;        // SLEC15, trimmed
  QString customerNo;  // SLEC14, as stored
  bool company = false;  // SLEC16 "C": customerNo is a company's number, else a customer's ("P")
};

// The limit of each amount field of the book (amount_limits.h), known here
// and nowhere else: its field in SLECASH.DBF (cash_receipt_tables.h),
// capped by the approval request's 32-bit fields and by the receipt's
// printed cells: nine digits for the supply SLEC06 and the total SLEC09,
// eight for the VAT SLEC07. 0 for any other field.
qint64 cashReceiptAmountLimit(QStringView field);

// Why entry cannot be kept whole (amountLimitProblem of the first amount
// past its limit), or empty.
QString cashReceiptAmountProblem(const CashReceiptEntry& entry);

// Why the row of entry may not go to be approved, as its message (SLEC13)
// keeps it: "금액최대범위초과" when an amount passes its limit (nothing may
// reach the service wrapped or cut), "승인금액0원이하" when the supply and VAT
// the request carries come to 0 won or less. Empty when it may go.
QString cashReceiptSendRefusal(const CashReceiptEntry& entry);

// SLEC65: the receipt number, identification number, approval number and
// customer name joined with "," in that order, every blank and "-" removed.
QString cashReceiptSearchKey(const QString& number, const QString& idNo, const QString& approvalNo,
                             const QString& name);

// The kind an identification number stands for: "사업" when it passes the
// business-number check digit (xCheckBizNo: an empty number and
// "000-00-00000" pass), else "개인".
QString cashReceiptKindOf(const QString& idNo);

// Whether a row in state (SLEC10 as stored) keeps the identification number,
// kind and amounts the approval service knows: approved, cancellation
// planned or cancelled rows do, so that a later cancel quotes what was
// approved.
bool cashReceiptIdentityFixed(const QString& state);

// Whether the cancel command accepts a row in state: approved or
// cancellation planned.
bool cashReceiptCancellable(const QString& state);

// Whether a cancel reason may be sent: longer than 3 CP949 bytes once
// trimmed (two Hangul letters or more).
bool cashReceiptReasonAccepted(const QString& reason);

// The filter of one customer's rows: SLEC14 equal to customerNo (as
// handed over), the number reaching the expression only as a literal.
QString cashReceiptHistoryFilter(const QString& customerNo);

// The entry of the row the cursor stands on.
CashReceiptEntry readCashReceiptEntry(const dbf::Table& book);

// The receipt number a new row would get now (the books' numbering,
// book_numbers.h, on SLEC18; an empty book gives 1000-00001), passing over
// the numbers the request journal knows went out (cashNumbersKnown).
BookNumberResult proposeCashReceiptNumber(dbf::Table& book);

// Appends a row numbered under the table lock (appendNumberedRow: the next
// free number when wanted is blank, passing over those the journal knows,
// else wanted unless a live row holds it), lets fill write its other fields and then writes its search key
// from the stored values. This is how every row enters the book: the entry
// dialog's and the CMS batch issue's.
BookNumberResult appendCashReceipt(dbf::Table& book, const QString& wanted,
                                   const std::function<void(dbf::Table& row)>& fill);

// The entry dialog's new row: entry's fields, SLEC16 and the search key,
// numbered entry.number, or the next free number with nextFree. The state
// and the approval fields stay empty.
BookNumberResult appendCashReceiptEntry(dbf::Table& book, const CashReceiptEntry& entry, bool nextFree);

// The entry dialog's change of the row the cursor stands on. False, writing
// nothing, when another live row holds entry.number. Otherwise, with the
// row locked, writes entry's fields, SLEC16 and the search key, but keeps
// the stored identification number, kind and amounts of a row whose state
// (read under the lock) fixes them. The cursor's order and row are kept.
bool saveCashReceiptChange(dbf::Table& book, const CashReceiptEntry& entry);

// The cancel command's answer on the row the cursor stands on, locked,
// written and committed: accepted, the state "승인취소", the message, the
// date "YYYY.MM.DD" of stamp ("YYYYMMDDHHMMSS"), the cancellation's approval
// number and reason; refused, only the message (in SLEC23).
void writeCashReceiptCancel(dbf::Table& book, bool accepted, const QString& reason, const QString& approvalNo,
                            const QString& message, const QString& stamp);

// The delete command on the row the cursor stands on: the audit row
// (kAuditTag, "삭제", the receipt number) first, then the deletion flag.
// False when there is no row or another PC deleted it first.
bool deleteCashReceipt(dbf::Table& book, dbf::Table& audit);
