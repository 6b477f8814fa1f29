#pragma once

#include "office/backup/restored_documents.h"

#include <QList>
#include <QString>
#include <QStringList>

// The bank's step at the end of a restore (office/backup/restored_documents.h):
// every member the put-back tables hold under a payer number the bank holds
// a registration of is brought to it (bank_member_bookings.h: approved,
// sent or terminated on the request's date, with the account the file
// carried), under the member's lock; named are the members the bank holds
// that the tables lack, the members put back under another payer number
// than the one the bank holds their customer under (sent under it, the
// member would be registered twice), those a run holds or whose request is
// still open, and the members put back that went out under an identity this
// folder never used. Nothing when the folder has no journal (none is made).
QList<RestoredFinding> restoredBankMembers(const QString& dataFolder);

// The members the bank holds by the journal (the last registration under
// each payer number the bank holds, no termination) that no member row
// holds under its payer number: "<payer> <name>" as the request kept them,
// in the order of the requests. Nothing when the folder has no journal.
QStringList bankMembersLacked(const QString& dataFolder);
