#pragma once

#include <QDateTime>

// The pause between the pieces of a long SMS: the provider's server takes
// the next piece only when the clock, read in whole seconds, stands more
// than one second past the moment the piece was cut. The wait runs the
// event loop on a timer, so the screen repaints and the progress window's
// stop key stays live meanwhile. User-interface thread.

// The first moment a piece cut at cut may be sent: the start of the second
// two whole seconds after cut's second.
QDateTime smsPieceReadyAt(const QDateTime& cut);

// Waits, processing events, until smsPieceReadyAt(cut).
void smsWaitForPiece(const QDateTime& cut);
