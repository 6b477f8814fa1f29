#pragma once

#include "cms/members/approval/bank_held_requests.h"
#include "foundation/journal/booking_place.h"

#include <QList>
#include <QString>

#include <optional>

namespace dbf {
class Table;
}

// A member brought to what the bank holds under its payer number, from the
// registration the journal keeps (bank_held_requests.h): the state the
// bank's answer gives, the request's date, and the account the file
// carried. The send books a member put back from an archive so instead of
// sending it again, the restore's last step every member it put back, a
// settle (by a run or by hand) the member of the request it settles.

// The state (SLCMS21) member (the row at the cursor) takes from held, the
// registration the bank holds under its payer number, when its row shows
// nothing of it: its date of the latest request or result (SLCMS22) before
// the request's, or a member still waiting for the results (sent on that
// date) whose request the bank approved. None when the row shows the
// request or something after it (a refusal, a change planned since, a
// later request), which stands.
std::optional<QString> stateBehind(const dbf::Table& member, const HeldRegistration& held);

// The places of the booking of held into the member of customer (SLCMS01):
// the member's history row of the request's date, the request history of
// the date, then the member: the state stateBehind gives, the date, a
// termination's date, and the account the file carried where the member's
// is another. Each is written only where it does not show the booking yet.
QList<BookingPlace> memberBookingPlaces(const QString& dataFolder, const HeldRegistration& held,
                                        const QString& customer);

// What a member brought to the bank's state reads as in the office's
// lists: "<state word>" and, when the account was taken, " 계좌 <bank>
// <account>".
QString bookedMemberWords(const QString& state, const HeldRegistration& held, bool accountTaken);
