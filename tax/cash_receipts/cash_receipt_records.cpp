/*
 * Holds the rules and writes of the cash-receipt book. New rows pass through appendCashReceipt,
 * which numbers them, lets the caller fill them and then derives the search key; changes, cancels
 * and deletes work on the row under the cursor with that row locked. The approval state SLEC10
 * decides what may still change: once it fixes the identity, only the details and the number are
 * written. The search key SLEC65 is made from stored fields, so whatever writes SLEC18, SLEC04,
 * SLEC05 or SLEC15 must rebuild it afterwards.
 */
#include "tax/cash_receipts/cash_receipt_records.h"

#include "foundation/audit/audit_log.h"
#include "foundation/routines/format_routines.h"
#include "foundation/routines/text_routines.h"
#include "placement/records/code_order.h"
#include "placement/records/write_guards.h"
#include "platform/dbf/expression.h"
#include "platform/dbf/table.h"
#include "foundation/routines/amount_limits.h"
#include "tax/cash_receipts/cash_receipt_requests.h"
#include "tax/cash_receipts/cash_receipt_tables.h"

#include <cmath>
#include <limits>

namespace {

const QString kNumberField = QStringLiteral("SLEC18");
constexpr int kCashReceiptRecordsNumberWidth = 10;

QString withoutBlanksAndDashes(QString text) {
  text.remove(u' ');
  text.remove(u'-');
  return text;
}

// Reads the fields back from the row instead of taking them from an entry, so it must run after
// the other writes. The key then matches what the row really holds, including an identity that was
// kept.
void writeSearchKey(dbf::Table& row) {
  row.setText(u"SLEC65", cashReceiptSearchKey(row.text(u"SLEC18"), row.text(u"SLEC04"), row.text(u"SLEC05"),
                                              row.text(u"SLEC15")));
}

// Kept apart from writeDetails so that a change can leave out exactly these fields on a row the
// approval service knows.
void writeIdentity(dbf::Table& row, const CashReceiptEntry& entry) {
  row.setText(u"SLEC04", entry.idNo);
  row.setText(u"SLEC03", entry.kind);
  row.setNumber(u"SLEC06", double(entry.supply));
  row.setNumber(u"SLEC07", double(entry.vat));
  row.setNumber(u"SLEC09", double(entry.total));
}

// The fields the entry dialog writes, the number and identity aside.
void writeDetails(dbf::Table& row, const CashReceiptEntry& entry) {
  row.setText(u"SLEC02", entry.month);
  row.setText(u"SLEC17", entry.item);
  row.setText(u"SLEC15", entry.name);
  row.setText(u"SLEC14", entry.customerNo);
  row.setText(u"SLEC16", entry.company ? u"C" : u"P");
}

}  // namespace

QString cashReceiptSearchKey(const QString& number, const QString& idNo, const QString& approvalNo,
                             const QString& name) {
  // Cleaning comes after joining, so blanks inside the name go too, while the commas stay and keep
  // an empty part's place: "1000-00001", "123-45-67890", no approval number and "A B" give
  // "100000001,1234567890,,AB".
  return withoutBlanksAndDashes(number + u',' + idNo + u',' + approvalNo + u',' + name);
}

qint64 cashReceiptAmountLimit(QStringView field) {
  // Built once, on the first call. The book's own layout must stay first in
  // cashReceiptTableLayouts(), since the field limits are taken from it.
  static const TableLayout layout = cashReceiptTableLayouts().front();
  constexpr qint64 kRequestField = std::numeric_limits<qint32>::max();
  constexpr qint64 kNineDigitCells = 999'999'999;
  constexpr qint64 kEightDigitCells = 99'999'999;
  // The printed cells are the tighter cap here: 999,999,999 and 99,999,999 both lie below the
  // 32-bit maximum of 2,147,483,647.
  if (field == u"SLEC06" || field == u"SLEC09") return amountFieldLimit(layout, field, std::min(kRequestField, kNineDigitCells));
  if (field == u"SLEC07") return amountFieldLimit(layout, field, std::min(kRequestField, kEightDigitCells));
  return 0;
}

QString cashReceiptAmountProblem(const CashReceiptEntry& entry) {
  for (const QString& problem :
       {amountLimitProblem(QStringLiteral("공급가액"), entry.supply, cashReceiptAmountLimit(u"SLEC06")),
        amountLimitProblem(QStringLiteral("부가세"), entry.vat, cashReceiptAmountLimit(u"SLEC07")),
        amountLimitProblem(QStringLiteral("합계금액"), entry.total, cashReceiptAmountLimit(u"SLEC09"))})
    if (!problem.isEmpty()) return problem;
  return QString();
}

QString cashReceiptSendRefusal(const CashReceiptEntry& entry) {
  if (!cashReceiptAmountProblem(entry).isEmpty()) return QStringLiteral("금액최대범위초과");
  // Tests supply plus VAT, not the stored total, which may differ from their sum. The limits were
  // checked first, so adding the two cannot overflow. Supply 0 and VAT 0 are refused, supply 1 and
  // VAT 0 pass.
  if (entry.supply + entry.vat <= 0) return QStringLiteral("승인금액0원이하");
  return QString();
}

QString cashReceiptKindOf(const QString& idNo) {
  return xCheckBizNo(idNo) ? cash_receipt::kBusiness : cash_receipt::kPersonal;
}

bool cashReceiptIdentityFixed(const QString& state) {
  const QString trimmed = state.trimmed();
  return trimmed == cash_receipt::kApproved || trimmed == cash_receipt::kCancelPlanned ||
         trimmed == cash_receipt::kCancelled;
}

bool cashReceiptCancellable(const QString& state) {
  const QString trimmed = state.trimmed();
  // Narrower than cashReceiptIdentityFixed: a cancelled row keeps its identity but cannot be
  // cancelled again.
  return trimmed == cash_receipt::kApproved || trimmed == cash_receipt::kCancelPlanned;
}

bool cashReceiptReasonAccepted(const QString& reason) { return xByteLen(reason.trimmed()) > 3; }

QString cashReceiptHistoryFilter(const QString& customerNo) {
  return QStringLiteral("( SLEC14 = ") + dbf::quoteLiteral(customerNo) + QStringLiteral(" )");
}

CashReceiptEntry readCashReceiptEntry(const dbf::Table& book) {
  CashReceiptEntry entry;
  entry.month = book.text(u"SLEC02");
  entry.number = book.text(u"SLEC18").trimmed();
  entry.idNo = book.text(u"SLEC04").trimmed();
  entry.kind = book.text(u"SLEC03").trimmed();
  entry.item = book.text(u"SLEC17").trimmed();
  // The table hands amounts over as double; rounding keeps a value just under a whole won from
  // losing one, as cutting would.
  entry.supply = std::llround(book.number(u"SLEC06"));
  entry.vat = std::llround(book.number(u"SLEC07"));
  entry.total = std::llround(book.number(u"SLEC09"));
  entry.name = book.text(u"SLEC15").trimmed();
  // Not trimmed, unlike the fields around it: leading blanks are part of the stored number, and
  // writeDetails puts it back as it is.
  entry.customerNo = book.text(u"SLEC14");
  entry.company = book.text(u"SLEC16").trimmed() == u"C";
  return entry;
}

BookNumberResult proposeCashReceiptNumber(dbf::Table& book) {
  // Only a proposal: nothing is written or reserved, so another row may take the number before
  // saving.
  return proposeBookNumber(book, kNumberField, cashNumbersKnown(book.folder()));
}

BookNumberResult appendCashReceipt(dbf::Table& book, const QString& wanted,
                                   const std::function<void(dbf::Table& row)>& fill) {
  // A number typed is the person's: a receipt the restored book lacks is
  // entered again under its own.
  return appendNumberedRow(
      book, kNumberField, wanted,
      [&](dbf::Table& row) {
        // The order matters: the key is made from what fill has stored.
        fill(row);
        writeSearchKey(row);
      },
      wanted.trimmed().isEmpty() ? cashNumbersKnown(book.folder()) : QSet<QString>());
}

BookNumberResult appendCashReceiptEntry(dbf::Table& book, const CashReceiptEntry& entry, bool nextFree) {
  // An empty number asks for the next free one, which also makes appendCashReceipt consult the
  // journal's numbers; a typed number is not held against them.
  return appendCashReceipt(book, nextFree ? QString() : entry.number, [&](dbf::Table& row) {
    writeDetails(row, entry);
    writeIdentity(row, entry);
  });
}

bool saveCashReceiptChange(dbf::Table& book, const CashReceiptEntry& entry) {
  // The duplicate search below moves the cursor, so the row being edited is remembered by its
  // record number.
  const qint64 edited = book.recNo();
  {
    CodeOrder byNumber(book, kNumberField);
    // The number is padded to the width of SLEC18 for the seek. Finding the edited row itself is
    // no duplicate, so a change that keeps its number goes through.
    if (book.seek(xPadRight(entry.number, kCashReceiptRecordsNumberWidth)) && book.recNo() != edited) return false;
  }
  book.go(edited);
  {
    RowLock lock(book);
    writeDetails(book, entry);
    book.setText(kNumberField, entry.number);
    // The state is read under the lock, not taken from the dialog: the row may have been approved
    // while the dialog was open, and what was typed must not replace the approved identity and
    // amounts.
    if (!cashReceiptIdentityFixed(book.text(u"SLEC10"))) writeIdentity(book, entry);
    writeSearchKey(book);
    // Committed before the lock goes, so the next holder finds the finished row.
    book.commit();
  }
  return true;
}

void writeCashReceiptCancel(dbf::Table& book, bool accepted, const QString& reason, const QString& approvalNo,
                            const QString& message, const QString& stamp) {
  RowLock lock(book);
  if (accepted) {
    // The original approval number in SLEC05 stays; the cancellation's own goes to SLEC22. No
    // field of the search key changes here, so it is not rebuilt.
    book.setText(u"SLEC10", cash_receipt::kCancelled);
    book.setText(u"SLEC13", message);  // a booking's own write: the mark goes with it
    // Cuts the day out of the stamp: "20260314093000" gives "2026.03.14".
    book.setText(u"SLEC21", stamp.mid(0, 4) + u'.' + stamp.mid(4, 2) + u'.' + stamp.mid(6, 2));
    book.setText(u"SLEC22", approvalNo);
    book.setText(u"SLEC23", reason);
  } else {
    // The state is left alone, so a refused row can be cancelled again. SLEC23 holds the refusal
    // here and the reason after an accepted cancel.
    book.setText(u"SLEC23", message);
  }
  book.commit();
}

bool deleteCashReceipt(dbf::Table& book, dbf::Table& audit) {
  if (book.eof()) return false;
  {
    RowLock lock(book);
    // Asked only once the lock is held, so that two PCs deleting the same receipt do not both
    // write an audit row.
    if (book.isDeleted()) return false;
    // The audit row first, as every ledger's delete writes it: a deletion
    // that fails after it is still traced.
    xLogEvent(cash_receipt::kAuditTag, QStringLiteral("삭제"), book.text(kNumberField), QString(), audit);
    book.deleteRecord();
  }
  book.commit();
  return true;
}
