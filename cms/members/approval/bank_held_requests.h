#pragma once

#include "foundation/journal/booking_place.h"
#include "foundation/journal/request_journal.h"
#include "office/backup/restored_documents.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dbf {
class Table;
}

// What the bank holds of the members' account requests, as the request
// journal keeps it. The journal is the office's own and no restore takes it
// from an archive, so a member put back to before a request the bank took
// is booked from the journal, never sent again, and a member the bank holds
// whose row the put-back tables lack is named.

// The answers a registration's row keeps: the file went in with the
// member's row accepted; the results approved it (an earlier send settled);
// the reply or the results refused it (followed by the service's text).
inline const QString kBankReceivedAnswer = QStringLiteral("파일 접수");
inline const QString kBankApprovedAnswer = QStringLiteral("승인");
inline const QString kBankRefusedAnswer = QStringLiteral("거절 ");

enum class BankHeld {
  None,      // never went in, refused, withdrawn by a cancel of its date, or not known
  Received,  // the bank took it; its results may still come
  Approved,  // the bank approved it
};

// What the bank holds of the request of entry, a closed registration row
// (settled by hand too): by the answer it keeps, and none once a later
// cancel of its date withdrew the date's requests.
BankHeld bankHeld(RequestJournal& journal, const JournalEntry& entry);

// The places of the booking of what the bank holds of a member's request,
// by the answer entry keeps: the member moves from planned ("N1", "U1",
// "D1") to sent ("N2" ...) or approved ("11"; "12" and its termination
// date) on the request's date, and is not sent again; a request the bank
// does not hold writes nothing, and the member goes with the next file.
QList<BookingPlace> bankRequestPlaces(const QString& dataFolder, const JournalEntry& entry);

// The member's last registration request the bank holds while the member's
// row (members, at it) shows nothing of it: planned under the request's
// payer number, the date of its latest request or result (SLCMS22) before
// the request's. Such a row was put back from an archive made before the
// request. None when the row shows the request (a refusal or a change after
// it writes its date), or the bank holds nothing of it.
std::optional<JournalEntry> registrationPutBack(RequestJournal& journal, const dbf::Table& members);

// The members the bank holds by the journal (the last registration request
// of each went in, and is no termination) that no member row holds under
// its payer number: "<payer> <name>" as the request kept them, in the order
// of the requests. Nothing when the folder has no journal.
QStringList bankMembersLacked(const QString& dataFolder);

// The bank's step at the end of a restore (office/backup/restored_documents.h):
// the members the bank holds that the restored tables lack
// (bankMembersLacked), and the members put back that went out under an
// identity this folder never used.
QList<RestoredFinding> restoredBankMembers(const QString& dataFolder);
