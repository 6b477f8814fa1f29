#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <set>

namespace dbf {
class Table;
}

// The rows of the call log that the call grid has still to take: every row
// past the record count up to which the grid is known to hold the log (the
// last seen count), and the rows found blank before (their writers at
// work, or stopped), watched until they hold their call.
//
// The way a row of the log reaches the grid is two steps: newRecords()
// reads what is new, the grid places each row (by its record, or by its
// call key where it shows the call waiting), and only then does shown()
// move the last seen count on. A grid that failed to place a row (the
// folder gone in the middle) is given it again by the next newRecords():
// no row is passed over because the grid was told of it once. Rows the
// grid shows already (this PC's own calls, placed as they were written)
// come again all the same; placing them changes nothing.
//
// Reads by record number only, never through the index, so another PC's
// hold on the index keeps no row from the grid. Engine failures throw
// Failure and leave the tail where it was. User-interface thread only.
class CallLogTail {
 public:
  // The rows watched while blank, at most.
  static constexpr std::size_t kBlankRowsWatched = 100;

  qint64 lastSeenCount() const { return m_lastSeenCount; }
  // Takes count as the last seen, with no row watched.
  void setLastSeenCount(qint64 count);
  // Takes the log's record count now as the last seen, the rows still
  // blank then watched. With loadGrid, the count is read before the grid is
  // loaded by it (it returns the records the grid shows): a row another PC
  // appends while the grid loads is new unless the grid showed it, and a row
  // still blank comes once its writer is done.
  void rememberCount(dbf::Table& log, const std::function<QList<qint64>()>& loadGrid = {});
  // The same in two steps, for a grid loaded by another cursor (on another
  // thread): the rows still blank among the last of count, read before the
  // grid's rows (any thread, a cursor of its own); then count taken as the
  // last seen with those of blank that shown lacks watched.
  static std::set<qint64> blankAmongLast(dbf::Table& log, qint64 count);
  void remember(qint64 count, std::set<qint64> blank, const QList<qint64>& shown);

  // The rows past the last seen count that hold a call, deleted ones
  // passed over, and the watched rows that hold theirs now, in record
  // order. A count smaller than the last seen (rows removed elsewhere)
  // gives none. The tail stays where it is until shown().
  QList<qint64> newRecords(dbf::Table& log);
  // The grid holds every row the last newRecords() gave: the count it read
  // becomes the last seen, the blank rows it met are watched.
  void shown();

 private:
  qint64 m_lastSeenCount = 0;
  std::set<qint64> m_blankUnseen;
  // What the last newRecords() read, for shown().
  qint64 m_readCount = -1;
  std::set<qint64> m_readBlank;
};
