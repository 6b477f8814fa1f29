#pragma once

#include <QSet>
#include <QString>

// The members a card booking is writing now: a charge or a cancel whose
// booking has begun and is not done (its journal row Finishing). Such a
// booking writes the member's history row and total paid one after the
// other, and on its redo knows the total written only by the trace the
// total keeps. A total counted again from the history in between would
// take in the history row's amount (or lose the amount already added),
// and the redo would add it a second time (or never take it off): a
// recount leaves such a member's total to the booking's redo.
//
// The set is read once, when made, so that a recount over every member
// asks it per member without reading the journal again. Engine failures
// throw Failure.
class BookingsInFlight {
 public:
  explicit BookingsInFlight(const QString& dataFolder);

  // Whether a card booking of the member customerNo is in flight.
  bool has(const QString& customerNo) const;

 private:
  QSet<QString> m_customers;  // trimmed
};
