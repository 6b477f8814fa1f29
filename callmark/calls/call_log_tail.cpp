#include "callmark/calls/call_log_tail.h"

#include "callmark/calls/blank_call_rows.h"
#include "platform/dbf/table.h"

#include <algorithm>

void CallLogTail::setLastSeenCount(qint64 count) {
  m_lastSeenCount = count;
  m_blankUnseen.clear();
  m_readCount = -1;
}

void CallLogTail::rememberCount(dbf::Table& log, const std::function<QList<qint64>()>& loadGrid) {
  // Read before the load: what comes after it is the next newRecords()'.
  const qint64 count = log.recordCount();
  std::set<qint64> blank = blankAmongLast(log, count);
  remember(count, std::move(blank), loadGrid ? loadGrid() : QList<qint64>());
}

std::set<qint64> CallLogTail::blankAmongLast(dbf::Table& log, qint64 count) {
  QList<qint64> lastRows;
  for (qint64 recNo = std::max<qint64>(1, count - qint64(kBlankRowsWatched) + 1); recNo <= count; ++recNo)
    lastRows.append(recNo);
  std::set<qint64> blank;
  log.visitRows(lastRows, [&] {
    if (!log.isDeleted() && isBlankCallRow(log)) blank.insert(log.recNo());
  });
  return blank;
}

void CallLogTail::remember(qint64 count, std::set<qint64> blank, const QList<qint64>& shown) {
  setLastSeenCount(count);
  for (const qint64 recNo : shown) blank.erase(recNo);
  m_blankUnseen = std::move(blank);
}

QList<qint64> CallLogTail::newRecords(dbf::Table& log) {
  const qint64 count = log.recordCount();
  QList<qint64> numbers(m_blankUnseen.cbegin(), m_blankUnseen.cend());
  for (qint64 recNo = m_lastSeenCount + 1; recNo <= count; ++recNo) numbers.append(recNo);
  QList<qint64> added;
  std::set<qint64> blank;
  // Rows past the count (a log made smaller elsewhere) are passed over.
  log.visitRows(numbers, [&] {
    if (log.isDeleted()) return;
    // A row whose writer is at work, or was stopped: watched until it holds
    // its call (or goes), and never shown blank.
    if (isBlankCallRow(log))
      blank.insert(log.recNo());
    else
      added.append(log.recNo());
  });
  while (blank.size() > kBlankRowsWatched) blank.erase(blank.begin());
  m_readCount = count;
  m_readBlank = std::move(blank);
  std::sort(added.begin(), added.end());
  return added;
}

void CallLogTail::shown() {
  if (m_readCount < 0) return;
  m_lastSeenCount = m_readCount;
  m_blankUnseen = std::move(m_readBlank);
  m_readCount = -1;
}
