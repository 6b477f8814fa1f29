#pragma once

#include <QString>

namespace dbf {
class Table;
}

// The cash book: one table per calendar month, COIN/DB<yyyymm>.DBF of the
// data folder (period_tables.h), with the running balance SLB13 of each
// entry kept in day order. Plain logic, no windows; engine failures throw
// Failure. User-interface thread only.

// A calendar month of the cash book.
struct CoinMonth {
  int year = 0;
  int month = 0;

  // "yyyymm", the period of the month's file.
  QString period() const;
  // The month before (December of the year before for January) and after.
  CoinMonth previous() const;
  CoinMonth next() const;
  bool operator==(const CoinMonth&) const = default;
};

// The month's file in dataFolder (whether it exists or not).
QString coinMonthFile(const QString& dataFolder, CoinMonth month);

// A month made before a field of the month's layout was widened (the
// balance SLB13 once held nine places) gets that field's width, every entry
// kept, when no other cursor has the month open: the fields' layout is read
// at open, so a month in use elsewhere is left as it is until a later open.
// A missing month is left missing.
void widenCoinMonth(const QString& dataFolder, CoinMonth month);

// Opens the month's file into table, shared and committing each write,
// creating the folder, the file and its tags when missing, after
// widenCoinMonth. A month another PC holds alone (widening it) is tried
// again for about a second before its Failure(Busy) stands.
void openCoinMonth(const QString& dataFolder, dbf::Table& table, CoinMonth month);

// The balance of one month is SLB13 = the balance of the entry before it in
// day order (tag SLB01; 0 before the first) + SLB11 - SLB12. Amounts are
// read and summed in 64 bits; a balance that does not
// fit SLB13 stops the walk with Failure(InvalidArgument) naming the entry
// (its day and item), the entries before it written and committed.
//
// Both keep the table's order and put the cursor back where it stood;
// they run in the engine's fast mode and commit once at the end.

// From the entry before the cursor's in day order to the end of the month:
// after a save or a delete of the cursor's entry. A cursor at the end (a
// deleted last entry) recomputes from the last entry. formerDay is the day
// a saved entry held before ("" for a new one): moved to a later day, the
// walk starts at the first entry of formerDay, so the entries it passed
// over lose its amounts.
void recalcCoinFromCurrent(dbf::Table& table, const QString& formerDay = {});
// Every balance of the month from 0.
void recalcCoinMonth(dbf::Table& table);

// What the entry panel writes into an entry of the month.
struct CoinEntry {
  QString day{};  // "5" or "05": padded on the left with "0" to two
  QString item{};    // SLB02
  QString remark{};  // SLB03
  QString other{};   // SLB04
  bool vat = false;  // SLB05 "VAT"
  qint64 income = 0;   // SLB11
  qint64 expense = 0;  // SLB12
  qint64 vatAmount = 0;  // SLB14
  QString note{};    // SLB09
};

// The limit of each amount field of a month (amount_limits.h), known here
// and nowhere else: its field in the month's layout, none taking an amount
// below 0 (the income SLB11 and the expense SLB12 nine digits, the VAT
// SLB14 eight). 0 for any other field.
qint64 coinAmountLimit(QStringView field);

// The name of the first amount of entry that does not fit its field in
// table ("수입액", "지출액", "부가세"); empty when all fit.
QString coinAmountThatDoesNotFit(const dbf::Table& table, const CoinEntry& entry);

// Writes entry into the cursor's entry under its record lock and commits;
// SLB13 is left as it is. REQUIRES: every amount fits
// (coinAmountThatDoesNotFit), else the engine's Failure(InvalidArgument).
void writeCoinEntry(dbf::Table& table, const CoinEntry& entry);

// The VAT contained in the entry's amount: with the VAT box on, that of the
// expense when it is above 0, else of the income (xVatOf); with it off, 0.
qint64 coinVatOf(bool vatIncluded, qint64 income, qint64 expense);

// The kind the panel shows: "지출" when the expense text, trimmed, compares
// greater than "0", else "수입".
QString coinKindOf(const QString& expenseText);

// day trimmed and padded on the left with "0" to two characters.
QString coinDay(const QString& day);

// The entry the copy from the previous month hands to the panel: day,
// trimmed item, amounts, VAT mark, trimmed remark and other text, note.
CoinEntry coinEntryOf(const dbf::Table& table);

// Goes, in day order, to the first entry of day, or of the next later day
// with entries; to the end when there is none.
void seekCoinDay(dbf::Table& table, const QString& day);
