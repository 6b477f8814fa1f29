#pragma once

#include "platform/dbf/table.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

class QWidget;

// Results and due amounts that arrive as a spreadsheet, pasted into the
// month's bills (BILL/M<yyyymm>.DBF) through the import screen
// (TFormExcel2DBF), one sheet row at a time. Rows that cannot be applied
// are listed in the batch error list (batchErrorListPath), which every
// import rewrites and which is not opened for the user. The import screen
// never offers its mode that empties its table, the month's bills.
//
// The row routines answer as the import screen counts rows: "E" left out
// (a blank first cell, or an error line written), "N" processed. Each
// changed row is locked, written, committed and released on its own.
// Failures of the engine pass on. User-interface thread only.

// "DOC/PNERR.TXT" in the program folder.
QString batchErrorListPath();

// The row number of an error line: three digits with leading zeros.
QString errorRowNumber(int row);

// TSLCashBILLimport: collection results in one of five cell layouts.
//   "1" payer number, amount, name: successful withdrawals (collected today)
//   "2" payer number, requested amount, name, failure reason: failures
//   "3" payer number, name, date, amount, state text, bank: both, with the
//       payment history
//   "4" payer number, name, last date, total paid: the history only
//   "5" customer number, amount
// Any other layout is read as "1".
class TSLCashBILLimport {
 public:
  QString Layout;  // "1" to "5"
  QString Month;   // the collection month "yyyy.mm"
  QDate Today;     // the collection date of layout 1; invalid: the clock's

  // Shows the import screen over the month's bills, owned by parent.
  void Run(QWidget* parent);

  // Rewrites the error list empty and opens the month's bills (order
  // BCMS02), the payment history (order SLCMSP02) and the members.
  void Open(const QString& dataFolder);
  void Close();
  QString Title() const;
  // The routine of the layout.
  QString ImportRow(const QString& mode, const QStringList& cells);

  QString ImportSuccess(const QString& mode, const QStringList& cells);
  QString ImportFailure(const QString& mode, const QStringList& cells);
  QString ImportResult(const QString& mode, const QStringList& cells);
  QString ImportTotal(const QString& mode, const QStringList& cells);
  QString ImportByCustomer(const QString& mode, const QStringList& cells);

  dbf::Table& Bills() { return m_bills; }
  int RowNumber() const { return m_row; }

 private:
  // Seeks the first bill of the payer (11 characters) in order BCMS02.
  bool seekPayer(const QString& payer);
  void writeHistory(const QString& payer, const QString& date, const QString& state, qint64 amount,
                    const QString& memo, const QString& month);
  QString error(const QString& line);

  dbf::Table m_bills, m_history, m_members;
  QFile m_errors;
  int m_row = 0;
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
  QString ImportDue(const QString& mode, const QStringList& cells);
  // "<rows> 자료중에 <missing>건이 누락되었습니다".
  QString Summary() const;

  dbf::Table& Bills() { return m_bills; }
  int Rows() const { return m_rows; }
  int Missing() const { return m_missing; }

 private:
  dbf::Table m_bills;
  QFile m_errors;
  int m_rows = 0;
  int m_missing = 0;
};
