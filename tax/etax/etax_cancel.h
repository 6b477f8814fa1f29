#pragma once

#include "tax/etax/etax_requests.h"

#include <QString>

class EtaxLink;

// The withdrawal of an e-tax registration, made through the request
// journal (foundation/journal/request_journal.h) under the lock of its
// document, for the tax book's link cancel (document etaxKeyDocument) and
// the CMS receipt batch's cancel (its bill). A withdrawal whose answer is
// not known is settled by asking the service what it holds under the key
// (etax_requests.h) before anything is sent again: withdrawn, it is
// booked; still held, it is sent anew; no answer, the request stays open
// and nothing is sent. The booking writes places (those of the book's
// invoice for a key document), the row closing after the last.

struct EtaxCancelOutcome {
  bool cancelled = false;
  QString key;         // trimmed
  QString resultText;  // the date of the cancel, or why not
  // Nothing went to the service (its settings refused it: another host, no
  // service): resultText is shown whole and the invoice's row keeps its
  // result and date.
  bool refused = false;
};

// Withdraws the registration under storedKey of document through link
// (called on the thread that waits: a caller with windows runs it through
// awaitPeer). A transport failure throws Failure(IoError) once the
// request is settled by the state call or left open for the next attempt.
// Engine failures throw Failure.
EtaxCancelOutcome cancelEtaxRegistration(const QString& dataFolder, const QString& document, const QString& storedKey,
                                         EtaxLink& link, const EtaxBooking& places);
