#pragma once

#include "tax/invoices/tax_amounts.h"

#include <QList>
#include <QString>

struct TSGSet;

namespace dbf {
class Table;
}

// One transaction statement as the statement print gathers it from the
// book: the receiver's texts of the header row, its arrears and balance,
// and its item lines in code order with the printing rules of the line
// reader applied, the totals over them and, when the settings ask for it,
// the "이하여백" end marker. Amounts are whole won in 64 bits.

// One line record of a statement.
struct StatementRecord {
  QString month;     // "MM" of the line's date; "xx" for the end marker
  QString day;       // "DD"
  QString item;      // as stored (the marker's text for the marker)
  QString standard;  // as stored
  QString unit;      // trimmed and centred in 6
  qint64 quantity = 0;
  qint64 unitPrice = 0;
  qint64 supply = 0;
  qint64 vat = 0;

  bool isMarker() const { return month == u"xx"; }
};

struct Statement {
  QString number;          // SLTAX01
  QString company;         // SLTAX05 trimmed
  QString ceo;             // SLTAX06 trimmed
  QString address1;        // SLTAX07 trimmed
  QString address2;        // SLTAX08 trimmed
  QString businessKind;    // SLTAX09 trimmed
  QString businessItem;    // SLTAX10 trimmed
  QString businessNo;      // SLTAX04 spaced (spacedNumber)
  QString receiptOrClaim;  // SLTAX21
  QString issueDate;       // SLTAX02 "YYYY.MM.DD"
  qint64 arrears = 0;      // SLTAX16
  qint64 balance = 0;      // SLTAX18
  TaxTotals totals;        // over the item lines
  int lineCount = 0;       // item lines, the marker not counted
  QList<StatementRecord> records;  // the item lines, then the marker
};

// The end marker's text.
extern const QString kStatementEndMarker;

// The statement of the header row headers stands on; lines is SLTAXB.DBF
// (its order becomes SLTAXB01). The marker follows the lines when
// SGS_GSPCOK is "Y" and their count is not a multiple of 14. Engine
// failures throw Failure.
Statement readStatement(const dbf::Table& headers, dbf::Table& lines, const TSGSet& settings);

// A registration number as the prints show it, one form on every print: a
// business number of ten digits without hyphens ("1234567891") as
// "123-45-67891"; any other as stored, or empty when it holds no digit (a
// box left blank keeps its hyphens, "   -  -     ").
QString registrationNumber(const QString& number);

// A number as the statement shows it: each of the first 12 characters of
// registrationNumber (blank-padded) followed by one blank.
QString spacedNumber(const QString& number);

// The pages a statement of records line records takes at perPage records a
// page: the quotient raised to the next whole number (0 records: 0 pages).
int statementPages(int records, int perPage);

