#pragma once

#include <QString>
#include <QStringList>

// The stop-point check of the money runs' fault table: every request of
// the journal held against the books, as the journal's order has it. A row
// not answered must find none of its booking's places showing it (a
// booking before its answer), the last closed row of a document every one
// (a row closed before its booking), and a booking under way or done must
// keep its answer. Each place is read back from the books' own fields here,
// as the table's end checks read them, never through the product's own
// judgement of a place, so a place that wrongly says it holds a booking
// cannot blind the check; and the journal's rows (their states and kept
// answers) are read here too, never through the product's own parse.
// Returns a line per row found out of order.
QStringList checkBooksAgainstJournal(const QString& dataFolder);

// The places a booking of a request writes, in order, as this check knows
// them: service "CARD", "CASH", "ETAX" or "VIRT", kind the request's
// ("charge", "issue", "register" ...), ofABill whether its document is a
// bill (a receipt or invoice of the batch). The stop-point cases walk
// them, so a run that lists another place than it writes is found out.
QStringList moneyRunBookingPlaces(const QString& service, const QString& kind, bool ofABill);
