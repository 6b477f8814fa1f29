#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The register's jobs over the whole member table without the service:
// the paid-total recomputation, the duplicate check and the customer-data
// refresh from the host's customer table. Engine failures throw Failure.
// User-interface thread only.

// Called as the work goes on with the rows done and the rows to do; false
// stops the job.
using TableJobStep = std::function<bool(qint64 done, qint64 total)>;

struct PaidTotalsResult {
  qint64 historyRows = 0;  // history rows read
  int changed = 0;         // members whose SLCMS16 was written
  bool stopped = false;
};

// SLCMS16 of every member = the amounts of its paid events ("11", "12") in
// SLCMSP.DBF. The totals are summed in one pass over the history (step is
// called per history row) and written afterwards, each member's under its
// own lock, only where they differ. A member with a card booking in flight
// is left as it is (bookings_in_flight.h; the journal is read once per
// run). A stop during the pass writes nothing.
PaidTotalsResult recomputePaidTotals(const QString& dataFolder, const TableJobStep& step);

// The rows of SLCMS.DBF sharing a customer number ("관리 ...") and then a
// payer number ("납부 ..."), one line per row after the first of each;
// the single line "정상입니다" when there are none. Written into
// "PNMISS.TXT" (failure_list.h); returns its path.
QStringList duplicateMemberLines(const QString& dataFolder);
QString writeDuplicateList(const QString& dataFolder);

// The fields the refresh reads from the host's customer table; the ones
// hostTable in dataFolder lacks (all of them when it cannot be opened).
QStringList missingRefreshFields(const QString& dataFolder, const QString& hostTable);

// Copies customer info, person in charge, class and unique id of every
// member's customer row (found by SLCMS01 under the tag keyField) into
// SLCMS04, SLCMS14, SLCMS17 and SLCMS91. A blank unique id never replaces
// the member's. Members without a customer row are left alone. Returns the
// members written.
int refreshMembersFromHost(const QString& dataFolder, const QString& hostTable, const QString& keyField,
                           const TableJobStep& step);
