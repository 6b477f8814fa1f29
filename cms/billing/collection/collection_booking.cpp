/*
 * Writes one collection entry into the history row, then carries its effect to the member. The
 * history cursor must already stand on the row to fill, since nothing here appends or seeks it.
 */
#include "cms/billing/collection/collection_booking.h"

#include "cms/billing/field_values.h"

void bookCollection(dbf::Table& history, dbf::Table& members, const CollectionBooking& booking) {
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

  // Other states reach the member only through a paid change, and then leave SLCMS24 and SLCMS25
  // alone.
  const bool paid = booking.state == u"11" || booking.state == u"12";
  if (booking.paidChange == 0 && !paid) return;
  members.setOrder(members.orderOf(u"SLCMS01"));
  const QString key = xPadRight(booking.customerNo, 10);
  // Without a member row the history entry, already committed, stays.
  if (!members.seek(key) || members.text(u"SLCMS01") != key) return;
  members.lockRecord();
  // paidChange is added with its sign: 50,000 and -20,000 leave 30,000.
  members.setNumber(u"SLCMS16", double(fieldAmount(members, u"SLCMS16") + booking.paidChange));
  if (paid) {
    members.setText(u"SLCMS24", booking.state);
    members.setText(u"SLCMS25", booking.date);
  }
  members.commit();
  members.unlockRecord();
}
