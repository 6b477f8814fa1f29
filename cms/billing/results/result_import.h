#pragma once

#include "cms/billing/results/result_rows.h"
#include "foundation/excel/import_journal.h"
#include "foundation/excel/import_rows.h"
#include "platform/dbf/table.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Results and due amounts that arrive as a spreadsheet, pasted into the
// month's bills (BILL/M<yyyymm>.DBF) through the import screen
// (TFormExcel2DBF), one sheet row at a time. Every row of the sheet is
// data unless the first one is its caption row (isResultCaptionRow). Rows
// that cannot be applied are listed, under the sheet's own row numbers, in
// the batch error list (batchErrorListPath), which every import rewrites
// and which is not opened for the user; the import screen's closing
// message names them as well. The import screen never offers its mode that
// empties its table, the month's bills.
//
// ImportRow answers as the import screen counts rows: "E" the row's key
// cell is blank, "N" applied, "X" and the reason when the row was read but
// not applied (nothing of it written). A row is applied only to the bill
// whose payer (or customer) number is the row's, whole; no amount of 0 or
// less pays a bill, and an amount a bill field cannot hold refuses the row.
// Each changed row is locked, written, committed and released on its own.
// Failures of the engine pass on. User-interface thread only.
//
// Each withdrawal or failure a result sheet brings is booked as every
// collection is (collection_booking.h): a payment-history row of method
// "1" and the member's total paid, which follows what the bill holds as
// withdrawn. Rows of one payer in one sheet are separate withdrawals that
// add up on the bill; a history row that was there before the import (same
// payer, date and kind) stands for one sheet row and is rewritten.

// "DOC/PNERR.TXT" in the program folder.
QString batchErrorListPath();

// The row number of an error line: at least three digits, leading zeros.
QString errorRowNumber(int row);

// TSLCashBILLimport: collection results in one of five cell layouts
// (result_rows.h), chosen by Layout "1" to "5" (any other is read as "1"):
//   "1" successful withdrawals, collected on Today;
//   "2" failed withdrawals, of members whose account is approved;
//   "3" successes and failures with their date, with the payment history;
//   "4" the total paid, into the payment history only;
//   "5" customer number and amount, collected on Today.
class TSLCashBILLimport {
 public:
  QString Layout;  // "1" to "5"
  QString Month;   // the collection month "yyyy.mm"
  QDate Today;     // the collection date of layouts 1 and 5; invalid: the clock's

  // Shows the import screen over the month's bills, owned by parent.
  void Run(QWidget* parent);

  // Rewrites the error list empty and opens the month's bills (order
  // BCMS02), the payment history (order SLCMSP02) and the members.
  void Open(const QString& dataFolder);
  void Close();
  QString Title() const;
  // The cells of sheet row sheetRow, read and applied by the layout.
  QString ImportRow(int sheetRow, const QStringList& cells);
  // A batch begins (SheetImport::begin): the bills and history as they
  // stood before it are those of now, or for a batch going on, those its
  // journal kept of its first part's start.
  void beginBatch(const QString& journalFile, bool goingOn);
  // A row an earlier part of the batch applied (kReplayMode): what it took
  // is noted, nothing is written.
  QString ReplayRow(int sheetRow, const QStringList& cells);
  // The sheet rows (sheet row numbers) whose payments the history held
  // before this batch (SheetImport::appliedBefore), each history row
  // standing for one sheet row: a payment is known by its payer, state and
  // amount, and its date where the sheet gives one (layouts 3 and 4), else
  // its month (layouts 1, 2 and 5, which book the day of the import); a
  // failure by its reason, a total by its memo.
  QList<int> AppliedRows(const SheetRows& sheet, int firstRow);

  // The routines of the layouts, on a row read at the door; each returns
  // ImportRow's answer. One object serves one import.
  QString ImportSuccess(const ResultSheetRow& row);
  QString ImportFailure(const ResultSheetRow& row);
  QString ImportResult(const ResultSheetRow& row);
  QString ImportTotal(const ResultSheetRow& row);
  QString ImportByCustomer(const ResultSheetRow& row);

  dbf::Table& Bills() { return m_bills; }

 private:
  struct PaymentKey {
    QString payerNo, state, date, month, memo;
    QString customerNo;  // as stored; the key of a payer without a number
    qint64 amount = 0;
  };
  // The history's key of the payment row brings; none for a customer
  // without a bill.
  std::optional<PaymentKey> paymentKeyOf(const ResultSheetRow& row);
  // Whether a history row of before the batch, neither in taken nor taken by
  // this batch's rows, holds key; it is added to taken.
  bool holdsPayment(const PaymentKey& key, QSet<qint64>& taken);
  // Moves to the first bill (lowest discriminator) of the payer, whose
  // payer number is payerNo whole; false when there is none.
  bool seekPayer(const QString& payerNo);
  // A bill as it stood before this import's first row of it (the current
  // bill on the first call for key), and what this import's rows withdrew.
  struct BillBefore {
    qint64 monthly = 0, arrears = 0, due = 0, adjustment = 0;
    qint64 paid = 0;
  };
  BillBefore& billBefore(const QString& key);
  QString refuseUnknown(const ResultSheetRow& row);
  // Moves to a history row of payer and date, of the same kind as memo (a
  // total paid, or one withdrawal), that was there before the import and
  // stands for no other sheet row yet; false when there is none.
  bool seekHistory(const QString& payerNo, const QString& date, const QString& memo);
  // Books the row against the bill the cursor stands on: its history row
  // (that seekHistory finds, else a new one) and the member's total paid,
  // changed by paidChange. A total never takes the place of a withdrawal of
  // the same day, nor the reverse.
  void book(const ResultSheetRow& row, const QString& date, const QString& state, const QString& memo,
            const QString& month, qint64 paidChange);
  // Writes line into the error list; answers "X" and reason.
  QString refuse(const QString& line, const QString& reason);
  // The refusal of a row whose bill amounts would leave their range.
  QString refuseAmounts(const ResultSheetRow& row);
  // Locks, writes, commits and releases the bill the cursor stands on;
  // nothing while a row is replayed.
  void changeBill(const std::function<void()>& write);

  ResultSheet m_sheet = ResultSheet::Success;
  dbf::Table m_bills, m_history, m_members;
  QFile m_errors;
  QHash<QString, BillBefore> m_billsBefore;
  qint64 m_historyRowsBefore = 0;
  QSet<qint64> m_historyTaken;
  ImportJournal m_journal;
  bool m_replaying = false;
};

// TSLCashBillNapImport: due amounts (customer number, due) of the month.
class TSLCashBillNapImport {
 public:
  QString Month;  // "yyyy.mm"

  // Shows the import screen over the month's bills, owned by parent, then
  // the count of rows missed.
  void Run(QWidget* parent);

  void Open(const QString& dataFolder);
  void Close();
  // The cells of sheet row sheetRow: BCMS96 the due, BCMS97 what makes it
  // up; the bill takes part in the withdrawal (BCMS20) only with a due above
  // 0. A bill the adjustment dialog refuses (collected or under way), or
  // one a money request in flight carries, is refused. Answers as
  // TSLCashBILLimport::ImportRow.
  QString ImportDue(int sheetRow, const QStringList& cells);
  // "<rows> 자료중에 <missing>건이 누락되었습니다".
  QString Summary() const;

  dbf::Table& Bills() { return m_bills; }
  int Rows() const { return m_rows; }
  int Missing() const { return m_missing; }

 private:
  QString refuse(const QString& line, const QString& reason);

  dbf::Table m_bills;
  QFile m_errors;
  int m_rows = 0;
  int m_missing = 0;
};
