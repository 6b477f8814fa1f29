#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace dbf {
class Table;
}

// A row of the call log as the call window shows it: its record and its
// values, trimmed as the call grid shows them. Read on the thread that
// reaches the data folder and handed to the window, which shows it without
// reading the log.
struct LoggedRow {
  qint64 recNo = 0;
  QString dateTime;    // CIDDATE + " " + CIDTIME
  QString number;      // CIDTELE
  QString line;        // CIDLINE
  QString name;        // CIDNAME
  QString address;     // CIDADDR
  QString customerNo;  // CIDSERI
  QString callKey;     // CIDSNUM
  QString received;    // CIDDATA
  QString kind;        // CIDMODE
  QString buffer;      // CIDBUFF
  QString status;      // CIDSTAT
  QString memo;        // CIDMEMO, once read
  // The memo lives in the memo file, one read a row: read only where it is
  // needed (a row that pops up, a row on the screen).
  bool memoRead = false;
};

// The current row of log, its memo with it when withMemo. Failure as the
// engine's.
LoggedRow readLoggedRow(const dbf::Table& log, bool withMemo);

// At most this many of the newest rows are read for the call grid.
inline constexpr int kNewestRowsRead = 9000;

// The newest rows of log in record order, at most kNewestRowsRead of them,
// deleted rows and rows left blank by a stopped writer passed over
// (blank_call_rows.h), read by record number in runs from the end, never
// through the index, their memos unread. Any thread may read with a cursor
// of its own; stopped is asked between runs (true: the rows read so far).
// Failure as the engine's.
QList<LoggedRow> readNewestRows(dbf::Table& log, const std::function<bool()>& stopped = {});
