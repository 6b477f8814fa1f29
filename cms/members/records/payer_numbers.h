#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <algorithm>
#include <functional>

namespace dbf {
class Table;
}

// Payer numbers (SLCMS02): the member's number at the CMS service, 11
// characters. Every part of the system that hands out a payer number does
// it here, under the table lock of SLCMS.DBF: the first candidate of its
// rule that no member row holds (deleted rows included, so a number once
// known to the service is never given again) is written into the member row
// before the lock is released, so two PCs never hand out one number. The
// highest number of each kind handed out or kept stays marked in the data
// folder (LOG/SLNUMBER.INI), so that no number is handed out again after
// every member that held it is gone (an import that replaced the members).

struct PayerNumberResult {
  QString number;   // 11 characters; empty when refused
  QString refusal;  // the message for the user when refused
  bool ok() const { return refusal.isEmpty(); }
};

// How candidates are made. first gets the table in SLCMS02 order (deleted
// rows visible) and gives the first candidate; next gives the one after a
// candidate that is taken. A candidate that is empty or longer than 11
// characters ends the search with the refusal exhausted.
struct PayerNumberRule {
  std::function<QString(dbf::Table& byPayerNumber)> first;
  std::function<QString(const QString& taken)> next;
  QString exhausted;
};

// The member screen's rule: the number of the last row in SLCMS02 order
// with its numeric tail counted up (xNextCode), right-aligned in 11 with
// "0". An empty table, or one whose greatest number is blank, starts at
// "00000000001": eleven zeros stand for "no payer number" in the imports.
PayerNumberRule sequentialPayerNumberRule();

// The state dialog's rule for a new registration: today as "YYMMDD", "-",
// and a counter of four digits from 0001; at most 9999 numbers a day.
PayerNumberRule dailyPayerNumberRule(QDate today);

// Marks raised by many takes and keeps in a row (an import), kept in memory
// and written to the marks file once, by write(), instead of once a number
// (each write of the file waits for the disk). takePayerNumber and
// keepPayerNumber given the batch hold its marks as though written.
// Meanwhile the member rows written hold the numbers, so no one hands them
// out again; a run cut short before write() leaves them held by their rows,
// as numbers are held that were handed out before marks were kept.
class PayerNumberMarkBatch {
 public:
  // Writes the marks raised into dataFolder's marks file; the batch is
  // empty afterwards. Settings-file failures throw Failure.
  void write(const QString& dataFolder);
  // The highest number of kind raised, or -1.
  qint64 highest(const QString& kind) const { return m_highest.value(kind, -1); }
  void raise(const QString& kind, qint64 tail) { m_highest[kind] = std::max(highest(kind), tail); }

 private:
  QHash<QString, qint64> m_highest;  // kind: the highest number raised
};

// Takes the next free number of rule and lets write store it: write is
// called with the cursor's table lock held and must write the number into
// its member row (seek or append, lock the row, set, commit). The lock is
// released when write returns or throws. On a refusal nothing is written
// and write is not called. members: SLCMS.DBF opened through xOpenSLCMS;
// its order, filter and row are put back afterwards. Engine failures, and
// failures of write, throw Failure; Failure(Busy) when the table lock is
// not had within the lock time-out.
PayerNumberResult takePayerNumber(dbf::Table& members, const PayerNumberRule& rule,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write,
                                  PayerNumberMarkBatch* batch = nullptr);

// Lets write store number, given by hand or by a sheet, for the member of
// customer (SLCMS01 as stored), under the same table lock as
// takePayerNumber: refused, with nothing written, when another member
// holds it already. Same contract as takePayerNumber otherwise.
PayerNumberResult keepPayerNumber(dbf::Table& members, const QString& number, const QString& customer,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write,
                                  PayerNumberMarkBatch* batch = nullptr);

// Marks the highest payer number of each kind that members holds (deleted
// rows too) as handed out, as though takePayerNumber had given them: before
// the member table is replaced whole, so that numbers of members the new
// table leaves out, handed out before numbers were marked, stay taken. The
// cursor ends past the last row. Engine and settings-file failures throw
// Failure.
void markHeldPayerNumbers(dbf::Table& members);

// The highest number of each kind handed out or kept (LOG/SLNUMBER.INI),
// each kind as it stood when first asked about: an import asks before it
// keeps or hands out a number of that kind, so its own rows, typed in any
// order, are held against the marks of before it (and against one another
// by the rows they wrote). Not thread-safe.
class HandedOutPayerNumbers {
 public:
  explicit HandedOutPayerNumbers(const QString& dataFolder);
  // The mark of number's kind when number is at or below it: a number
  // handed out before, which the bank may hold for a member no row keeps
  // any more. Empty when number is above its kind's mark or the kind has
  // none.
  QString reaching(const QString& number);

 private:
  QString m_file;
  QHash<QString, qint64> m_marks;  // kind: its mark, -1 none
};
