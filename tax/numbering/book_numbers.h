#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// Numbers of the books of subsystem 6 (the tax-invoice book's documents,
// the cash-receipt book's receipts): a new row takes the greatest number of
// the live rows in the book's number field with its trailing digits counted
// up (xNextCode; a book without live rows starts at 1000-00001), stored
// padded to 10. Deleted rows are hidden here as from every reader, so the
// number of a deleted last row is given again; a number that a live row
// holds already (text order puts "A-100" before "A-99") is passed over.
//
// A number that no longer fits the 10 characters of the field
// ("1000-99999" has no successor) is refused, never cut: a cut number would
// be one that is taken.
//
// The table must have a tag named after the number field. Engine failures
// throw Failure. User-interface thread only.

struct BookNumberResult {
  QString number;      // padded to 10; empty when nothing was given
  QString refusal;     // the message for the user when refused
  bool taken = false;  // the number asked for is held by a live row
  bool ok() const { return refusal.isEmpty() && !taken; }
};

// The number the next row would get now, for a screen to propose (another
// PC may take it first; appendNumberedRow checks again), passing over the
// numbers of handedOut too (trimmed: numbers handed out that no row holds
// yet). The table's order, filter and row are kept.
BookNumberResult proposeBookNumber(dbf::Table& book, const QString& numberField, const QSet<QString>& handedOut = {});

// Appends a new row (or takes over a blank row an append cut short left,
// booking_rows.h): under the table lock it takes the number (the next
// free one when wanted is blank, else wanted padded to 10 unless a live row
// holds it: then nothing is appended and the result is taken), appends the
// row with it in numberField and lets fill write the other fields of that
// row (the cursor stands on it, locked); then it commits and releases both
// locks, so two PCs never store one number. On a refusal nothing is
// appended. A failure of the engine or of fill throws Failure after marking
// the half-written row deleted again; the locks are released whatever way it
// ends. The cursor ends on the new row; the table's order and filter are
// kept. A number of handedOut is taken as a live row's.
BookNumberResult appendNumberedRow(dbf::Table& book, const QString& numberField, const QString& wanted,
                                   const std::function<void(dbf::Table& row)>& fill,
                                   const QSet<QString>& handedOut = {});
