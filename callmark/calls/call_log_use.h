#pragma once

#include "callmark/calls/logged_row.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"

// Runs work on owner's cursor of the call log (owner.callLog()) and gives
// back what it gives; a failure of the engine marks the cursor failed
// (owner.callLogFailed(), so the next use opens the log afresh) and goes on
// to the caller.
template <typename Owner, typename Work>
auto usingCallLog(Owner& owner, Work&& work) {
  try {
    return work(owner.callLog());
  } catch (const Failure&) {
    owner.callLogFailed();
    throw;
  }
}

// The row of record recNo of owner's call log, its memo with it when
// withMemo.
template <typename Owner>
LoggedRow readLoggedRowAt(Owner& owner, qint64 recNo, bool withMemo) {
  return usingCallLog(owner, [&](dbf::Table& log) {
    log.go(recNo);
    return readLoggedRow(log, withMemo);
  });
}
