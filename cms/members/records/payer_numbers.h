#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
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
// highest number of each kind handed out stays marked in the data folder
// (LOG/SLNUMBER.INI), so that no number is handed out again after every
// member that held it is gone (an import that replaced the members). A
// number typed (or held when the members are replaced) raises the mark of
// its kind only when its kind is the digits alone, whose rule goes on from
// the greatest number anyway; one of the daily form is kept by itself, so
// that a number typed high in a day's range moves no counter there. A
// restore keeps the higher mark of each kind (office/backup).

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
  // A number kept by itself (typed, of a kind with a prefix).
  bool keeps(const QString& number) const { return m_kept.contains(number); }
  void keep(const QString& number) { m_kept.insert(number); }

 private:
  QHash<QString, qint64> m_highest;  // kind: the highest number raised
  QSet<QString> m_kept;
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
// rows too, those kept by themselves aside: they were typed) as handed
// out, as though takePayerNumber had given them: before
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
  // The mark of number's kind when number is at or below it, or number
  // itself when it was typed for a member before (kept by itself): a
  // number the bank may hold for a member no row keeps any more. Empty
  // otherwise.
  QString reaching(const QString& number);

 private:
  QString m_file;
  QHash<QString, qint64> m_marks;  // kind: its mark, -1 none
};
