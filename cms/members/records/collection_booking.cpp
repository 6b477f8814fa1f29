/*
 * Books a collection in two steps: the history row is filled, committed and released first, then
 * the member's total paid is brought up to date under its own record lock. The steps share no
 * transaction, so a failure in the second leaves the history row standing.
 */
#include "cms/members/records/collection_booking.h"

#include "cms/members/records/bill_states.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"

void writeHistoryRow(dbf::Table& history, const CollectionBooking& booking) {
  history.setText(u"SLCMSP01", booking.customerNo);
  history.setText(u"SLCMSP02", booking.payerNo);
  history.setText(u"SLCMSP03", booking.date);
  history.setText(u"SLCMSP04", booking.state);
  history.setNumber(u"SLCMSP05", double(booking.amount));
  history.setText(u"SLCMSP06", booking.memo);
  history.setText(u"SLCMSP07", booking.month);
  history.setText(u"SLCMSP08", booking.discriminator);
  history.setText(u"SLCMSP51", booking.method);
  history.commit();
  history.unlockRecord();
}

void bookCollection(dbf::Table& history, dbf::Table& members, const CollectionBooking& booking) {
  writeHistoryRow(history, booking);
  addPaidToMember(members, booking.customerNo, booking.paidChange, booking.state, booking.date);
}

void addPaidToMember(dbf::Table& members, const QString& customerNo, qint64 paidChange, const QString& state,
                     const QString& date) {
  const bool paid = bill_state::isPaid(state);
  // A paid state goes on even with a change of 0, since the last result must still be recorded.
  if (paidChange == 0 && !paid) return;
  members.setOrder(members.orderOf(u"SLCMS01"));
  // Pads on the right only, so a right-aligned customer number must arrive with its leading
  // blanks.
  const QString key = xPadRight(customerNo, 10);
  if (!members.seek(key) || members.text(u"SLCMS01") != key) return;
  members.lockRecord();
  // Read after the lock is taken, or another booking could change the total between read and
  // write. A stored 50000 with a change of -20000 becomes 30000.
  members.setNumber(u"SLCMS16", double(qint64(members.number(u"SLCMS16")) + paidChange));
  if (paid) {
    members.setText(u"SLCMS24", state);
    members.setText(u"SLCMS25", date);
  }
  members.commit();
  members.unlockRecord();
}
