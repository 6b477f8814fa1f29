#pragma once

#include "foundation/journal/manual_settlement.h"

#include <QString>

// A card charge whose journal row was lost: its bill keeps the mark, and
// nothing names the date and sequence it went out under. What the card
// service holds of it is asked by the query of every day the charge could
// have gone out on, from the first of the bill's month (or an earlier day
// the books show a charge of its month on) to the last day the
// charge runs handed numbers out (SLCARD.LCK, held against the journal and
// the books): on each day every sequence up to the highest known and a few
// beyond it (as many as charges may have been lost), for an approval of
// the bill's member and due; a sequence the books hold for a charge booked
// already is not asked. An approval of the member no book holds, of
// another amount, is no "none": the service may hold this charge. Only
// queries go out, under the card run lock, so no run hands a number out
// meanwhile. Engine failures throw Failure. User-interface thread.

// What the service holds of charge (a "charge" request of a card bill, as
// the bill's mark stood for it): Yes names the date and sequence to settle
// it as done under and its approval; No, the sequences asked; Unknown, why
// it could not be asked or could not tell.
OrphanAnswer askLostCardCharge(const QString& dataFolder, const JournalRequest& charge);
