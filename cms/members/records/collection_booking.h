#pragma once

#include <QString>

namespace dbf {
class Table;
}

// What every collection books besides its bill, whichever way the money came
// (a result sheet of the bank, a card charge, a virtual-account deposit, a
// payment booked by hand): one row of the payment history SLCMSP.DBF with
// the collection method, and the member's total paid (SLCMS16) with its last
// result. One routine, so that no way of collecting leaves the history's
// method tabs or the total paid behind the bills.

struct CollectionBooking {
  QString customerNo;     // SLCMSP01, SLCMS01 as stored (right-aligned in 10)
  QString payerNo;        // SLCMSP02
  QString date;           // SLCMSP03 "yyyy.mm.dd"
  QString state;          // SLCMSP04: "11" withdrawn, "12" collected, "15" failed
  qint64 amount = 0;      // SLCMSP05
  QString memo;           // SLCMSP06
  QString month;          // SLCMSP07 "yyyy.mm"
  QString discriminator;  // SLCMSP08
  QString method;         // SLCMSP51: "1" auto-transfer, "2" virtual account, "3" card, "4" cash
  // What the member's total paid changes by: the amount a bill's withdrawn
  // amount grew by (negative when it shrank).
  qint64 paidChange = 0;
};

// Fills the history row history stands on (appended or found by the
// caller, and locked) with booking, commits and releases it. The member is
// not touched.
void writeHistoryRow(dbf::Table& history, const CollectionBooking& booking);

// Fills the history row history stands on (appended or found by the caller,
// and locked) with booking, commits and releases it; then, when the member of
// booking.customerNo is in members (open, any order), adds paidChange to its
// total paid and, for a paid state, records it as its last result of date.
// Failures of the engine pass on; what was written before stays.
void bookCollection(dbf::Table& history, dbf::Table& members, const CollectionBooking& booking);

// The member's part of a booking, for a collection whose history row is
// written already (a deposit applied to a bill): paidChange added to the
// total paid of the member of customerNo and, for a paid state, the last
// result of date. A customer without a member row is written nothing.
void addPaidToMember(dbf::Table& members, const QString& customerNo, qint64 paidChange, const QString& state,
                     const QString& date);
