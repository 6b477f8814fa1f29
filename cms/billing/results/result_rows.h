#pragma once

#include <QString>
#include <QStringList>

// The rows of a result or due sheet read at the door: each sheet row
// becomes a typed row (a payer number of exactly its width, an amount as a
// number, a date as a date) or a refusal that names what is wrong. The
// imports that change bills take the typed row only (result_import.h).
// Pure functions; thread-safe.

// The kinds of sheet: the five layouts of the result import and the due
// sheet of the adjustment import.
enum class ResultSheet {
  Success = 1,  // payer number, amount, name
  Failure,      // payer number, requested amount, name, failure reason
  Result,       // payer number, name, date, amount, state text, bank
  Total,        // payer number, name, last date, total paid
  ByCustomer,   // customer number, amount
  Due,          // customer (management) number, due amount
};

// The sheet of a result layout "1" to "5"; any other is read as "1".
ResultSheet resultSheetOfLayout(const QString& layout);

// One data row of a sheet.
struct ResultSheetRow {
  int sheetRow = 0;     // the sheet's own row number
  QString keyCell;      // the first cell as the sheet holds it, trimmed
  QString payerNo;      // Success to Total: 11 characters, left-filled with "0"
  QString customerKey;  // ByCustomer and Due: right-aligned in 10
  QString name;         // as the sheet holds it
  QString date;         // Result and Total: "yyyy.mm.dd"
  qint64 amount = 0;    // always above 0 but on the due sheet
  bool failed = false;  // Result: the state text holds "실패"
  QString reason;       // Failure: the trimmed failure reason
};

struct ResultRowReading {
  enum class Kind {
    Row,      // row holds the data
    Blank,    // the key cell is blank: nothing to apply
    Refused,  // refusal says why the row cannot be applied
  };
  Kind kind = Kind::Blank;
  ResultSheetRow row;
  QString refusal;
};

// Reads the cells of sheet row sheetRow. Payer numbers: Success and Failure
// keep the digits of the cell, Result and Total the trimmed cell (a hyphen
// stays); either is refused when longer than 11 characters, never cut.
// Amounts must be whole numbers above 0 (the due sheet takes 0 and
// negative dues) within the range of the field they go to; dates must read
// as dates.
ResultRowReading readResultRow(ResultSheet sheet, int sheetRow, const QStringList& cells);

// Whether the first row of a result or due sheet is its caption row rather
// than data: its first cell holds text without a single digit. Every sheet
// of these imports starts with a payer or customer number.
bool isResultCaptionRow(const QStringList& firstRow);
