#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <future>

namespace dbf {
class Table;
}

// The time a carrier line was without a session before its login: the
// calls that rang then came to no program. It is measured from the newest
// call the log holds from the line, which is where what the log knows of
// the line ends.

// Rows a search for the newest calls reads at most, from the last: a line
// with no call among them tells of no gap (a log of a million calls is not
// read through at every start for a line that never logged one).
inline constexpr qint64 kMostRowsSearchedForGaps = 20'000;

// Per line, the date and time of the newest row of log its test takes, in
// one pass read by record number from the last, in runs (a read per run,
// not per row); invalid for a line with none among the newest mostRows
// rows. stopped is asked between runs (true: what was found so far). Any
// thread, with a cursor of its own. Engine failures throw Failure.
using LineTest = std::function<bool(const dbf::Table& row)>;
QList<QDateTime> newestCallsOn(dbf::Table& log, const QList<LineTest>& lines,
                               qint64 mostRows = kMostRowsSearchedForGaps, const std::function<bool()>& stopped = {});

// line, unless another program held the line's account until the login
// (heldElsewhere, as the account's mark told it at the login): the time
// since the line's newest call was then no time without a session, and the
// test takes no row. A verdict not told within kHeldElsewhereWait (the data
// folder stalls) counts as none. The verdict is waited for at the first row,
// on the thread that reads the rows.
inline constexpr std::chrono::milliseconds kHeldElsewhereWait{5000};
LineTest unlessHeldElsewhere(std::shared_future<bool> heldElsewhere, LineTest line);

// What the left pane says of a line (its name) without a session from
// newest to login; empty when the log holds nothing from the line, nothing
// before the login, or less than a minute without a session.
QString sessionGapNote(const QString& line, const QDateTime& newest, const QDateTime& login);
