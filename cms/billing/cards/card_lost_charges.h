#pragma once

#include "foundation/journal/manual_settlement.h"

#include <QString>

// A card charge whose journal row was lost: its bill keeps the mark, and
// nothing names the date and sequence it went out under. What the card
// service holds of it is asked by the query of every day the charge could
// have gone out on, from the first of the bill's month (or an earlier day
// the journal or the books show a charge of its month on) to the last day
// the charge runs handed numbers out (SLCARD.LCK, held against the journal
// and the books), under every user ID the folder's charges went out under
// (folder_identity.h): on each day every sequence up to the highest known
// or taken at the service, approved or refused, and on past it until a run
// of sequences the service never took (as long as charges may have been
// lost, and one more); a sequence the books hold for a charge booked
// already is not asked. A day whose highest sequence cannot be known (neither the lock
// file's day nor one the journal's card rows cover: the journal was begun
// anew since, and a refused charge charged again later leaves no trace of
// its first day) leaves "the service may hold it", never "none"; so does an
// approval of the member no book holds, of another amount. Only queries go
// out, under the card run lock, so no run hands a number out meanwhile.
// Engine failures throw Failure. User-interface thread.

// What the service holds of charge (a "charge" request of a card bill, as
// the bill's mark stood for it): Yes names the date and sequence to settle
// it as done under and its approval; No, the sequences asked; Unknown, why
// it could not be asked or could not tell.
OrphanAnswer askLostCardCharge(const QString& dataFolder, const JournalRequest& charge);

// The identity a charge whose row was lost went out under, for a date and
// sequence a person typed: the one of the folder's card identities the
// service holds an approval under them for (the only one, when the folder
// went out under one); empty when none does: this PC's is asked.
QString cardIdentityHolding(const QString& dataFolder, const QString& date, const QString& sequence);
