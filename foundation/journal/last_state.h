#pragma once

#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Documents brought to the journal's last state. The journal stays the
// office's own while a restore sends the documents back in time: a document
// put back to before requests the service took (registered, withdrawn,
// cancelled, approved) is booked from the journal's rows, each place written
// only where it does not hold the booking yet (book() again, row by row, as
// a booking cut short is completed), never sent again. A document is the
// one its rows are about only when what it would send is what they sent; one
// the restored tables lack, or that is another document now, is named,
// never booked. A document that carries the mark of a request the journal
// holds closed (an archive made while the request was in flight) is booked
// from that request and the mark goes.
//
// Each money service gives its rules (the services' step after a restore,
// office/backup/restored_documents.h). Engine failures throw Failure.

struct LastStateRules {
  QString service;
  // Whether the booking of a closed row sets its document's state (a charge
  // or cancel, an issue, a registration or withdrawal); rows of other kinds
  // (a statement attached) are passed over.
  std::function<bool(const JournalEntry& entry)> setsState;
  // Whether a row begins its document's life at the service (an issue, a
  // registration, a charge): a document's rows are read from the last that
  // does, and what the document would send is held against it.
  std::function<bool(const JournalEntry& entry)> begins;
  // Whether the restored tables hold document.
  std::function<bool(const QString& dataFolder, const QString& document)> exists;
  // Why document is not what entry, its row that began it, sent: its
  // identification number, its amounts. Empty when it is (or the row keeps
  // nothing to tell by).
  std::function<QString(const QString& dataFolder, const JournalEntry& entry)> differs;
  // Whether the document of last, its last row that sets its state, shows
  // that state already, where the places of last's booking cannot tell (a
  // withdrawal's places hold for an invoice put back to before its
  // registration); none, or the function empty: every place holds it.
  std::function<std::optional<bool>(const QString& dataFolder, const JournalEntry& last)> shows;
  // The places the booking of a closed row writes.
  std::function<QList<BookingPlace>(RequestJournal& journal, JournalEntry& entry)> places;
  // What the service holds of a document by its last row, for the office:
  // "승인 A00000004", "연동취소". Empty: the document's label alone.
  std::function<QString(const JournalEntry& last)> held;
};

// What bringToLastState did, each document as "<label> (<what the service
// holds>)".
struct LastState {
  QStringList booked;     // brought to the journal's last state
  QStringList lacked;     // the service holds it; the restored tables lack it
  QStringList differing;  // the restored document is not what its rows sent
  QStringList held;       // a run holds it, or its last request is still open: its run books it
};

// Brings every document of rules' service the journal's trusted rows know to
// the journal's last state (above). Nothing when the folder has no journal.
LastState bringToLastState(const QString& dataFolder, const LastStateRules& rules);

// Books document (of service), which carries mark, from the closed row of
// the journal the mark stands for and every row closed after it, with
// places, and takes the mark off: the document was put back while that
// request was in flight, and the journal holds its answer. False, nothing
// written, when no closed row of the document stands for mark.
// REQUIRES: the document's lock is held.
bool bookMarkFromItsRow(RequestJournal& journal, const QString& service, const QString& document, const QString& mark,
                        const std::function<QList<BookingPlace>(RequestJournal&, JournalEntry&)>& places);
