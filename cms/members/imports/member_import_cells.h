#pragma once

#include <QDate>
#include <QString>

// How the member imports read their cells: dates, months, agreed days and
// payer numbers as the member tables hold them. Pure functions.

// A text cut like the sheets' dates (a blank text stays empty): characters
// 1-4, ".", 6-7 (months) and ".", 9-10 (dates) of s.
QString importedMonthAt(const QString& s);
QString importedDateAt(const QString& s);

// Layout 1: the contract date ("YYYYMMDD", "YY.MM.DD", "YYYY-MM" and the
// spellings xNormalizeDate reads), the agreed day (two digits), the start
// month and the end month: start advanced by contractMonths - 1 months when
// that is above 0, else cell 7 read as a month, "2099.01" when blank.
QString layout1ContractDate(QString cell, QDate today);
QString layout1AgreedDay(QString cell, QDate today);
QString layout1StartMonth(QString cell, QDate today);
QString layout1EndMonth(QString cell, const QString& startMonth, int contractMonths, QDate today);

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
