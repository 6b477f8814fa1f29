#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// The time a carrier line was without a session before its login: the
// calls that rang then came to no program. It is measured from the newest
// call the log holds from the line, which is where what the log knows of
// the line ends.

// The date and time of the newest row of log that isLine takes, read by
// record number from the last; invalid when none. Engine failures throw
// Failure.
QDateTime newestCallOn(dbf::Table& log, const std::function<bool(dbf::Table& row)>& isLine);

// What the left pane says of a line (its name) without a session from
// newest to login; empty when the log holds nothing from the line or
// nothing before the login.
QString sessionGapNote(const QString& line, const QDateTime& newest, const QDateTime& login);
