#pragma once

#include <QString>

#include <functional>

namespace dbf {
class Table;
}
struct Ledger;

// What a jump to a record did (the record screens' GoToOffer and
// GoToSeeker, which the main window's jump callback, the registers, the
// placement editor and Callmark call right after showing the screen).
struct JumpOutcome {
  // False when the pending edit was not saved (the duplicate question was
  // answered No): the jump stops there, the table and the edit as they were.
  bool done = false;
  bool found = false;   // the code was found; else the table stays on its row
  QString phoneField;   // the telephone field to colour, empty for none
};

// Runs savePending first, which saves the screen's pending new or modified
// record (with its duplicate question) and returns false when that save was
// refused; a screen in browse mode passes one that returns true. Then seeks
// code (as stored; a trimmed one is aligned) among records in the order of
// the code tag, whatever the table's filter, and stays on the row it had when
// no record holds it; the table keeps its order and filter. Last, the first
// of the ledger's telephone fields (the offer's ILY15, ILY10, ILY13, ILY14;
// the seeker's ILM12, ILM13, ILM14) whose digits equal the digits of phone;
// a phone without digits matches none. Engine failures throw Failure.
JumpOutcome goToLedgerRecord(const Ledger& ledger, dbf::Table& records, const QString& code, const QString& phone,
                             const std::function<bool()>& savePending);

// The first of the ledger's telephone fields of the current row whose digits
// equal the digits of phone; empty for none and when phone has no digits.
QString matchingPhoneField(const Ledger& ledger, const dbf::Table& records, const QString& phone);

JumpOutcome GoToOffer(dbf::Table& offers, const QString& code, const QString& phone,
                      const std::function<bool()>& savePending);
JumpOutcome GoToSeeker(dbf::Table& seekers, const QString& code, const QString& phone,
                       const std::function<bool()>& savePending);
