#pragma once

#include <QDate>

#include <functional>

namespace dbf {
class Table;
}

// The age recount of the job-seeker register: every seeker's age ILM07
// made again from the birth date ILM04 on a given day, as the record
// screen makes it (the days lived divided by 365 without remainder).
// Birth dates that do not lie strictly between "1900.01.01" and
// "2100.01.01" (the empty date among them) leave the age as it is.
//
// It rewrites every row of the table, so it needs the change right.

enum class AgeRecountEnd {
  Refused,   // the session lacks the change right: nothing read or written
  Finished,  // every row was seen
  Stopped,   // the progress asked to stop; the rows seen before keep their new age
};

struct AgeRecountOutcome {
  AgeRecountEnd end = AgeRecountEnd::Refused;
  qint64 seen = 0;       // rows looked at
  qint64 rewritten = 0;  // rows whose age changed
};

// Called before each row with the rows seen so far and the rows of the
// table; false stops the recount before that row.
using AgeRecountProgress = std::function<bool(qint64 seen, qint64 rows)>;

// Walks every live row of seekers in natural order (whatever the order and
// filter, so a row whose age moves it in an age order is neither missed nor
// met twice) and writes the age of each row whose stored age differs, the
// row locked and read again first. The order and filter are put back and
// the cursor goes to the last row. Engine failures (a row held by another
// PC past the lock time-out) throw Failure; the rows written before keep
// their new age.
AgeRecountOutcome recountSeekerAges(dbf::Table& seekers, const QDate& today, const AgeRecountProgress& progress);
