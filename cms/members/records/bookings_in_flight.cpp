#include "cms/members/records/bookings_in_flight.h"

#include "cms/members/records/card_bills.h"
#include "foundation/journal/request_journal.h"
#include "platform/dbf/table.h"

BookingsInFlight::BookingsInFlight(const QString& dataFolder) {
  // Read as the journal stands, not held against the documents: a recount
  // sends nothing, and a row it cannot vouch for only keeps a total as
  // stored.
  RequestJournal journal(dataFolder, RequestJournal::Check::None);
  for (const JournalEntry& entry : journal.unsettled(cardServiceName())) {
    dbf::Table bills;
    if (entry.isBooking() && seekCardBill(dataFolder, entry.request.document, bills))
      m_customers.insert(bills.text(u"BCMS01").trimmed());
  }
}

bool BookingsInFlight::has(const QString& customerNo) const { return m_customers.contains(customerNo.trimmed()); }
