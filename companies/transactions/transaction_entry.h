#pragma once

#include <QString>

namespace dbf {
class Table;
}

// One row of a company's transactions ledger (SLLST.DBF) as the screen
// holds it, and the whole-won numbers of its numeric fields. Amounts are
// 64-bit whole won: the fields hold up to 13 digits and a sign.
// User-interface thread only (the routines read and write a cursor).

// The display masks of the ledger's numbers.
inline const QString kAmountMask = QStringLiteral("9,999,999,999,999");  // SLLST04 to SLLST07
inline const QString kPriceMask = QStringLiteral("999,999,999");         // SLLST10
inline const QString kQuantityMask = QStringLiteral("999,999");          // SLLST11
inline const QString kVatMask = QStringLiteral("99,999,999");            // SLLST12

struct TransactionEntry {
  QString date{};           // SLLST02 "YYYY.MM.DD"
  QString item{};           // SLLST03
  QString note{};           // SLLST09
  qint64 price = 0;       // SLLST10 unit price
  qint64 vat = 0;         // SLLST12 VAT per unit
  qint64 quantity = 0;    // SLLST11
  qint64 amount = 0;      // SLLST04
  qint64 deposit = 0;     // SLLST06 amount paid
  qint64 receivable = 0;  // SLLST05 what the row leaves owed
  QString memo{};           // SLLST88
};

// The current row of ledger; item and note trimmed.
TransactionEntry readTransaction(const dbf::Table& ledger);

// Writes entry and the owner (SLLST01 = ownerKey, SLLST13 = ownerKind) into
// the current row of ledger, which the caller has locked or appended. The
// balance SLLST07 and the sort time SLLST08 are not touched. Failure when a
// number does not fit its field or the engine fails.
void writeTransaction(dbf::Table& ledger, const TransactionEntry& entry, const QString& ownerKey,
                      const QString& ownerKind);

// The whole won of a numeric field of ledger's current row; 0 when blank.
qint64 transactionMoney(const dbf::Table& ledger, QStringView field);
// Stores value into a numeric field of ledger's current row; Failure when
// it does not fit the field.
void setTransactionMoney(dbf::Table& ledger, QStringView field, qint64 value);

// The whole won a number edit holds: its digits, negative when the text
// begins with "-"; 0 without digits. Digits beyond what a 64-bit number
// holds are not expected (the edits hold at most 13).
qint64 wonOfText(QStringView text);

// value laid into mask (xFormatMask). A value with more digits than mask
// holds gets a mask grouped the same way but wide enough, so no digit is
// ever lost ("1,234,567" under "999,999").
QString wonText(qint64 value, QStringView mask);
