#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The running balance SLB13 of the bank book (SLBANK.DBF of a data
// folder). The walks open a cursor of their own and go in date order (tag
// SLB01; rows of one date in record order) over every row, whatever order
// and filter a screen shows. Each row's balance is the one before it plus
// its deposit SLB11 less its withdrawal SLB12; the first row of a walk, and
// a row whose trimmed item SLB02 is "잔액실사" (a counted balance), start
// from their own amounts. Amounts and balances are summed in 64 bits; a
// balance that does not fit SLB13 stops the walk with
// Failure(InvalidArgument) naming the row, the rows before it written. Only
// rows whose balance changes are written, each under its own lock; the
// walk commits at its end. Engine failures throw Failure. User-interface
// thread only.

// Per bank: every row of bank (compared as SLB03 holds it, blank-padded),
// from its first row; other banks' rows are not touched.
void recalcBankBalances(const QString& dataFolder, const QString& bank);

// Overall: from row recNo's place in date order (the row may be deleted: a
// delete goes on from the row before it) to the last row, starting from the
// balance of the row before it. formerDate is the date a saved row held
// before ("" for a new or deleted one): moved to a later date, the walk
// starts at the first row of formerDate, so the rows it passed over lose
// its amounts.
void recalcAllBalancesFrom(const QString& dataFolder, qint64 recNo, const QString& formerDate = {});

// Overall: every row from the first.
void recalcAllBalances(const QString& dataFolder);

// Every balance of the book open in book (shared or held alone; SLBANK.DBF
// or a table of its fields), per bank name or overall, in one pass: after
// an import. The table keeps its order; the cursor is left anywhere.
void recalcEveryBalance(dbf::Table& book, bool perBank);

// bank padded with blanks, or cut, to the width of SLB03 (20).
QString bankKey(const QString& bank);
