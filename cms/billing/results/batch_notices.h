#pragma once

#include "cms/billing/results/batch_results.h"

class TTransComm;

// The group notice run of a withdrawal batch: for every listed row whose
// tick box is ticked and whose recipient's mobile (trimmed) is longer than
// 9 characters, one notice of kind ("13", "11", "15"), method "1", through
// comm (settings loaded by the caller), with the member's bank, account
// (its first two characters masked) and holder from SLCMS.DBF. A notice is
// logged only when it went out; a refusal of the run's first message stops
// the run. Returns the notices sent. Failures of the engine pass on.
int sendBatchNotices(TTransComm& comm, const QString& dataFolder, const QString& batchDate, const QString& kind,
                     const QList<BatchResultRow>& rows);
