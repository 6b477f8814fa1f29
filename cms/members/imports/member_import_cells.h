#pragma once

#include "foundation/excel/import_door.h"

#include <QDate>
#include <QString>

// How the member imports read their cells: dates, months, agreed days and
// payer numbers as the member tables hold them. Pure functions.

// A text cut like the sheets' dates (a blank text stays empty): characters
// 1-4, ".", 6-7 (months) and ".", 9-10 (dates) of s.
QString importedMonthAt(const QString& s);
QString importedDateAt(const QString& s);

// Layout 1: the contract date ("YYYYMMDD", "YY.MM.DD", "YYYY-MM" and the
// spellings xNormalizeDate reads).
QString layout1ContractDate(QString cell, QDate today);

// The dates, months and agreed days of a member sheet's row through the
// import door (quotes around a cell dropped): each gives what its field
// stores, or "" when the cell cannot be stored, and the first such cell's
// refusal, naming its field, is kept for the row.
class MemberDateCells {
 public:
  QString date(const QString& caption, const QString& cell);
  QString month(const QString& caption, const QString& cell);
  // An agreed day: a day any month may have ("5", "05"), or a date's day
  // ("2024년 3월 5일" is "05"); a blank cell stays empty.
  QString day(const QString& caption, const QString& cell);
  // Why the row cannot be stored; empty when every cell could.
  const QString& refusal() const { return m_refusal; }

 private:
  QString read(const DoorField& field, const QString& cell);
  QString m_refusal;
};

// The payer number of a cell: right-aligned in 11 with "0"; eleven zeros
// (a blank cell or "0") stand for none. A cell that holds anything but up
// to 11 digits, or a payer number of the form "YYMMDD-NNNN", gives "" and
// refusal says why (quotes and blanks around it are dropped first).
QString importedPayerNumber(QString cell, QString* refusal = nullptr);
bool isNoPayerNumber(const QString& payer);

// Why a row cannot be imported at all: a cell holding a character CP949
// cannot hold (the first such cell named by its column); empty when it can.
QString importRowRefusal(const QStringList& cells);

// The cells with every control character (line breaks, tabs, NUL) made a
// blank: no imported text reaches a table or an exchange file with one.
QStringList importedCells(QStringList cells);

// The start month advanced count - 1 times by a month.
QString advanceMonths(QString month, int count, QDate today);
