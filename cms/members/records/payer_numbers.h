#pragma once

#include <QDate>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace dbf {
class Table;
}

// Payer numbers (SLCMS02): the member's number at the CMS service, 11
// characters. Every part of the system that hands out a payer number does
// it here, under the table lock of SLCMS.DBF: the first candidate of its
// rule that no member row holds (deleted rows included, so a number once
// known to the service is never given again) is written into the member row
// before the lock is released, so two PCs never hand out one number.
// Besides the rows, two records outlive every member that held a number (an
// import that replaced the members): the highest number of each kind a rule
// handed out, marked in the data folder (LOG/SLNUMBER.INI), and the numbers
// the bank registrations went out under, which the request journal keeps
// (bank_registrations.h). A number typed for a member raises no mark: the
// numbers below it were never handed out, and stay free. The member import
// that replaces the members keeps, as deleted rows, the numbers of members
// it leaves out that the bank knows by state. A restore keeps the higher
// mark of each kind (office/backup).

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

// Marks raised by many takes in a row (an import), kept in memory and
// written to the marks file once, by write(), instead of once a number
// (each write of the file waits for the disk); the journal's
// registrations, read once for the run; and the numbers a table being
// replaced holds. takePayerNumber given the batch
// holds its marks as though written. Meanwhile the member rows written hold
// the numbers, so no one hands them out again; a run cut short before
// write() leaves them held by their rows.
class PayerNumberMarkBatch {
 public:
  // Raises the marks file of dataFolder to the marks raised, never lowering
  // one another PC raised meanwhile; the batch is empty afterwards.
  // Settings-file failures throw Failure.
  void write(const QString& dataFolder);
  // The highest number of kind raised, or -1.
  qint64 highest(const QString& kind) const {
    const auto mark = m_highest.find(kind);
    return mark == m_highest.end() ? -1 : mark->second;
  }
  void raise(const QString& kind, qint64 tail) { m_highest[kind] = std::max(highest(kind), tail); }
  // registeredPayerNumbers of dataFolder, as read at the first call.
  const QMultiHash<QString, QString>& registered(const QString& dataFolder);
  // Numbers (trimmed) takePayerNumber passes over besides those of the
  // rows: the member table an import replaces holds them until it is gone.
  void holdAlso(QSet<QString> numbers) { m_heldElsewhere = std::move(numbers); }
  bool holdsElsewhere(const QString& number) const { return m_heldElsewhere.contains(number.trimmed()); }

 private:
  std::map<QString, qint64> m_highest;  // kind: the highest number raised
  std::optional<QMultiHash<QString, QString>> m_registered;
  QSet<QString> m_heldElsewhere;
};

// Takes the next free number of rule and lets write store it: write is
// called with the cursor's table lock held and must write the number into
// its member row (seek or append, lock the row, set, commit). The lock is
// released when write returns or throws. On a refusal nothing is written
// and write is not called. members: SLCMS.DBF opened through xOpenSLCMS;
// its order, filter and row are put back afterwards. A candidate at or
// below its kind's mark, one a bank registration went out under, and one
// batch holds elsewhere are passed over as a row's. Engine failures, and
// failures of write, throw Failure; Failure(Busy) when the table lock is
// not had within the lock time-out, or a run holds the journal alone.
PayerNumberResult takePayerNumber(dbf::Table& members, const PayerNumberRule& rule,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write,
                                  PayerNumberMarkBatch* batch = nullptr);

// Lets write store number, given by hand or by a sheet, for the member of
// customer (SLCMS01 as stored), under the same table lock as
// takePayerNumber: refused, with nothing written, when another member
// holds it already. No mark moves. Same contract as takePayerNumber
// otherwise.
PayerNumberResult keepPayerNumber(dbf::Table& members, const QString& number, const QString& customer,
                                  const std::function<void(dbf::Table& members, const QString& number)>& write);

// What the office gave out of payer numbers, for numbers typed in an
// import: the highest number of each kind a rule handed out
// (LOG/SLNUMBER.INI), each kind as it stood when first asked about, and the
// numbers its bank registrations went out under (the request journal), read
// at the first question. An import asks before it hands out a number of
// that kind, so its own rows, typed in any order, are held against the
// marks of before it (and against one another by the rows they wrote). Not
// thread-safe.
class HandedOutPayerNumbers {
 public:
  explicit HandedOutPayerNumbers(const QString& dataFolder);
  // The mark of number's kind when number is at or below it: a number the
  // bank may hold for a member no row keeps any more. Empty otherwise.
  QString reaching(const QString& number);
  // The customers (SLCMS01, trimmed) a bank registration went out under
  // number for; none when it never did. Failures as registeredPayerNumbers.
  QStringList registeredFor(const QString& number);

 private:
  QString m_dataFolder;
  QString m_file;
  QHash<QString, qint64> m_marks;  // kind: its mark, -1 none
  std::optional<QMultiHash<QString, QString>> m_registered;
};
