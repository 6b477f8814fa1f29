#pragma once

#include <QtGlobal>

#include <array>
#include <functional>

namespace dbf {
class Table;
}

// The calls of one year per day and month: days[m][d] for month m (0 to 11)
// and day d (0 to 30), the month's total in monthTotals[m].
struct CallCounts {
  std::array<std::array<int, 31>, 12> days{};
  std::array<int, 12> monthTotals{};

  int yearTotal() const;
  // The first largest day count, scanning month 1 to 12 and in each month
  // day 1 to 31; {-1, -1} when no day has a call.
  struct Day {
    int month = -1;  // 0 to 11
    int day = -1;    // 0 to 30
  };
  Day busiestDay() const;
};

// Counts the calls of year in a call log (the archive SLCID.DBF): seeks the
// year's first day on tag CIDDATE and walks that year only. Calls that came
// one after another from the same number count once (A, A, A counts 1;
// A, B, A counts 3). Rows whose date is no calendar day are passed over.
//
// stopRequested is asked after each row with the rows read so far; true ends
// the count there (the counts so far are returned). The log is read in
// the engine's fast mode; its mode, order and position are left as they
// were. Engine failures throw Failure.
CallCounts CountCallsOfYear(dbf::Table& callLog, int year,
                            const std::function<bool(qint64 rowsRead)>& stopRequested = {});

// How many rows of the call log carry a date of year, read from the
// positions of tag CIDDATE without walking them: the progress of a count.
// The log's mode, order and position are left as they were. Engine failures
// throw Failure.
qint64 RowsOfYear(dbf::Table& callLog, int year);
