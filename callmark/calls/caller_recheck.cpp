/*
 * Fills in the customer of a logged call in two steps, a lookup without the lock and then a locked
 * write that first tests again that the row is still unnamed.
 */
#include "callmark/calls/caller_recheck.h"

#include "platform/dbf/table.h"

bool RecheckCallCustomer(dbf::Table& log, const CallerLookupFunction& lookup) {
  if (log.eof() || !log.text(u"CIDSERI").trimmed().isEmpty()) return false;
  const TCallerData caller = lookup(log.text(u"CIDDATA").trimmed());
  if (caller.CustomerNo.trimmed().isEmpty()) return false;
  // Taken only after the lookup, so a slow search does not keep the row locked.
  log.lockRecord();
  // Another PC may have named the customer since the row was read.
  if (!log.text(u"CIDSERI").trimmed().isEmpty()) {
    log.unlockRecord();
    return false;
  }
  log.setText(u"CIDSERI", caller.CustomerNo);
  log.setText(u"CIDNAME", caller.Name);
  log.setText(u"CIDADDR", caller.Address1.trimmed() + u' ' + caller.Address2.trimmed());
  log.setText(u"CIDMODE", caller.Mode);
  log.setText(u"CIDMEMO", caller.Memo);
  log.commit();
  log.unlockRecord();
  return true;
}
