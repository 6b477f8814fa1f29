#pragma once

#include <QString>

#include <functional>

// One place a booking writes: a row of a book, a field of a document, a
// running total. A booking is a list of places, each written under the
// request's key only when it does not hold it yet, so that a booking cut
// anywhere is completed by doing it again, and no place is written twice
// (RequestJournal::book). The document the request is about comes last.
struct BookingPlace {
  QString name;                  // the stop point after its write: "<service>.<kind>.<name>"
  std::function<bool()> holds;   // the place shows the booking already
  std::function<void()> write;   // writes it; called only when holds() is false
};
