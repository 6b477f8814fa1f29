/*
 * Reads one deposit from the payment history and marks it completed by hand. Both functions open
 * the table anew and find the row through goToDeposit, so completing repeats the checks made when
 * reading and does not rely on the earlier answer.
 */
#include "cms/billing/deposits/deposit_completion.h"

#include "cms/billing/field_values.h"
#include "cms/members/records/bill_states.h"
#include "foundation/routines/text_routines.h"
#include "foundation/tables/table_openers.h"

namespace {

// The record number is checked before go(): the default 0 or a number beyond the table gives
// false. On true, history stands on the deposit, ready to read or write.
bool goToDeposit(dbf::Table& history, const DepositKey& key) {
  xOpenSLCMSP(key.dataFolder, history, true, false);
  if (key.recNo < 1 || key.recNo > history.recordCount()) return false;
  history.go(key.recNo);
  return !history.isDeleted() && fieldText(history, u"SLCMSP51") == u"2" && fieldText(history, u"SLCMSP03") == key.date &&
         fieldText(history, u"SLCMSP08") == key.sequence.trimmed();
}

}  // namespace

std::optional<DepositEntry> readDeposit(const DepositKey& key) {
  dbf::Table history;
  if (!goToDeposit(history, key)) return std::nullopt;
  return DepositEntry{fieldText(history, u"SLCMSP02"), qint64(history.number(u"SLCMSP05")), fieldText(history, u"SLCMSP11"),
                      fieldText(history, u"SLCMSP12"), fieldText(history, u"SLCMSP13"), history.text(u"SLCMSP06").trimmed()};
}

bool completeDeposit(const DepositKey& key, const QString& memo) {
  dbf::Table history;
  if (!goToDeposit(history, key)) return false;
  history.lockRecord();
  history.setText(u"SLCMSP04", bill_state::kWithdrawn);
  history.setText(u"SLCMSP06", memo);
  history.unlockRecord();
  history.commit();
  return true;
}
