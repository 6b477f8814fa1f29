#pragma once

#include <QString>

struct TransactionEntry;

namespace dbf {
class Table;
}

// The transactions of one owner in SLLST.DBF, in the order of tag SLLST01
// (date, then time, then entry order), and what keeps their running
// balances (SLLST07) right: every write and delete recalculates from its
// row to the owner's last row.
//
// Works on a cursor the caller opened through xOpenSLLST with tag SLLST01
// selected; the cursor may carry the owner's filter (filter()), which the
// moves below lift while they run (a filter is tested row by row, so
// stepping off the owner's rows under it would read the rest of the table).
// Rows are locked one at a time while they are written, as on every PC.
//
// Failures of the engine throw Failure and end the caller's command; the
// rows written before stay written (a later recalculation puts the rest
// right). User-interface thread only.
class TransactionLedger {
 public:
  // The owner key: the owner's number as stored (10 characters,
  // right-aligned) followed by its kind letter ("C" for a company).
  static QString ownerKey(const QString& ownerNo, const QString& ownerKind);

  // rows: not owned; must outlive the object.
  TransactionLedger(dbf::Table& rows, const QString& ownerNo, const QString& ownerKind);

  const QString& key() const { return m_key; }
  // The expression that keeps the owner's rows: SLLST01 = "{key}".
  QString filter() const;

  // Whether the cursor stands on a live row of the owner.
  bool onOwnRow() const;

  // To the owner's first or last row, or to the end when there is none.
  void goFirst();
  void goLast();

  // Recalculates the balance of the current row and of every later row of
  // the owner: from the balance stored in the owner's row before it, or
  // from 0 for the first row (balanceAfter). The cursor returns to the
  // row. Nothing happens off the owner's rows.
  void recalcBalance();
  // goFirst, then recalcBalance: every row of the owner.
  void recalcAll();

  // Stores entry into a new row (append; its sort time is "99:99", so it
  // follows the rows of its date) or into the current one, under the row's
  // lock, then recalcBalance from it. The cursor stays on the row.
  void write(const TransactionEntry& entry, bool append);

  // Deletes the current row (the deleted flag) and recalculates the
  // owner's rows after it from the live row before it. The cursor goes to
  // the next row of the owner, or stays on the deleted row when it was the
  // last.
  void remove();

 private:
  bool isOwn() const;
  void recalcFromHere();

  dbf::Table& m_rows;
  QString m_kind;
  QString m_key;
};

// Puts rows (SLLST.DBF in the order of tag SLLST01, without a filter) on
// the last live row of key with one seek: true when key has rows;
// otherwise the cursor is left where the seek put it.
bool seekLastTransaction(dbf::Table& rows, const QString& key);

// Moves the rows of an owner to its new number, as the company renumbering
// does: every row whose SLLST01 is oldNo + ownerKind gets newNo +
// ownerKind (SLLST13 stays), each under its row lock, then commits.
// rows: SLLST.DBF in the order of tag SLLST01, without a filter. Returns
// the number of rows moved; Failure from the engine ends it, the rows moved
// before staying moved.
int rekeyTransactions(dbf::Table& rows, const QString& oldNo, const QString& newNo, const QString& ownerKind);
