#pragma once

#include <QString>

class EtaxLink;

// The withdrawal of an e-tax registration, made through the request
// journal (foundation/journal/request_journal.h) under the lock of its
// management key, for the tax book's link cancel and the CMS receipt
// batch's cancel. A withdrawal whose answer was lost is settled by asking
// the service whether it still holds the key before anything is sent
// again (a key it no longer holds: withdrawn; one it holds: sent anew;
// no answer: the request stays open and nothing is sent).

struct EtaxCancelOutcome {
  bool cancelled = false;
  QString key;         // trimmed
  QString resultText;  // the date of the cancel, or why not
};

// Withdraws the registration under storedKey through link (called on the
// thread that waits: a caller with windows runs it through awaitPeer).
// Transport failures throw Failure(IoError) and leave the request open for
// the next attempt to settle. Engine failures throw Failure.
EtaxCancelOutcome cancelEtaxRegistration(const QString& dataFolder, const QString& storedKey, EtaxLink& link);
