// Keeping the tags in line with the rows of the table: every write of a row
// changes the tags under the index's write lock, and a row the tags have
// not taken in yet (appended by a cursor that has not written it) is taken
// in by the next writer once its appender is gone.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/file_lock.h"

#include <QScopeGuard>

namespace dbf {
namespace {

// Rows one write takes in at most: a few when appenders died; more only
// when another program appended them, and then the index is rebuilt
// rather than grown by one huge journal record.
constexpr qint64 kMostTakenIn = 5000;

}  // namespace

bool Table::State::rowHeldElsewhere(qint64 n) const {
  // Held alone, the table has no other cursor; else a row's appender holds
  // its lock until it has written it (or its process ends).
  if (exclusive || tableLocked || lockedRow == n) return false;
  if (!lock::tryLock(file.handle(), lock::rowLockOffset(n), 1, lock::Mode::Write)) return true;
  lock::unlock(file.handle(), lock::rowLockOffset(n), 1);
  return false;
}

bool Table::State::outOfStep(const nsx::IndexFile& indexFile, qint64 rows) {
  return indexFile.recordCount() > rows || rows - indexFile.recordCount() > kMostTakenIn;
}

bool Table::State::rowInTags(qint64 n) const {
  return n <= index->recordCount() && !index->pending().contains(quint32(n));
}

void Table::State::takeInRows(qint64 rows) {
  // Rows still held by their appenders wait (this cursor's own among them:
  // its write takes it in); the others go in as they stand. A row that
  // finds no room among the waiting goes in as it stands too: its
  // appender's write then changes it in the tags like any row's.
  QList<quint32> waiting;
  std::vector<qint64> gone;
  const auto sort = [&](qint64 n) {
    if ((n == unindexedRow || rowHeldElsewhere(n)) && waiting.size() < nsx::IndexFile::kMaxPending)
      waiting.append(quint32(n));
    else
      gone.push_back(n);
  };
  for (const quint32 n : index->pending()) sort(n);
  for (qint64 n = index->recordCount() + 1; n <= rows; ++n) sort(n);
  if (gone.empty() && index->recordCount() == rows) return;
  index->setTaken(rows, waiting);
  QByteArray bytes;
  for (const qint64 n : gone) {
    readRowInto(n, bytes);
    const RowView row{bytes, n};
    for (const nsx::IndexTag& tag : tags) tag.update(*index, nullptr, row);
  }
}

bool Table::State::rowsToTakeIn(qint64 rows) const {
  const auto waitingFor = [&](qint64 n) { return n == unindexedRow || rowHeldElsewhere(n); };
  for (const quint32 n : index->pending())
    if (!waitingFor(n)) return true;
  for (qint64 n = index->recordCount() + 1; n <= rows; ++n)
    if (!waitingFor(n)) return true;
  return false;
}

bool Table::State::beginTagWrite() {
  if (!index) return false;
  try {
    // A batch holds the update from its first write on.
    if (!tagWrite) tagWrite.emplace(*index);
  } catch (const Failure& failure) {
    // An index already known to be stale or damaged is rebuilt at the next
    // exclusive open; the rows are written without it meanwhile.
    if (failure.kind() != Failure::Kind::Corruption) throw;
    return false;
  }
  try {
    // Read under the lock, which appenders do not need: a row may come
    // meanwhile, and waits to be taken in.
    const qint64 rows = rowsNow();
    if (outOfStep(*index, rows)) {
      loseTags();
      return false;
    }
    takeInRows(rows);
  } catch (const Failure& failure) {
    if (failure.kind() != Failure::Kind::Corruption) throw;
    loseTags();
    return false;
  }
  return true;
}

void Table::State::loseTags() {
  tagWrite->markStale();
  tagWrite.reset();
}

void Table::State::updateTags(qint64 n, const QByteArray* before, const QByteArray& after) {
  if (!tagWrite) return;
  const RowView old{before ? QByteArrayView(*before) : QByteArrayView(), n};
  const RowView now{after, n};
  try {
    for (const nsx::IndexTag& tag : tags) tag.update(*index, before ? &old : nullptr, now);
    if (!before) {
      QList<quint32> waiting = index->pending();
      waiting.removeAll(quint32(n));
      index->setTaken(index->recordCount(), waiting);
    }
  } catch (const Failure& failure) {
    // A damaged index must not keep the row from being written: it is
    // marked stale, to be rebuilt.
    if (failure.kind() != Failure::Kind::Corruption) throw;
    loseTags();
  }
}

void Table::State::endTagWrite(const QList<nsx::TableWrite>& writes) {
  if (batching) return keepBatched(writes);
  if (!tagWrite) {
    for (const nsx::TableWrite& write : writes) file.writeAt(write.offset, write.bytes);
    return;
  }
  // Held alone, the header may not count every row the index takes in yet.
  if (exclusive && index->recordCount() > headerCount) writeHeader();
  tagWrite->commit(writes, commitLevel == CommitLevel::Full && !fastMode);
  tagWrite.reset();
}

void Table::State::indexAppendedRow() {
  const qint64 n = unindexedRow;
  writeUnwrittenRow();
  if (!index) {
    unindexedRow = 0;
    return;
  }
  const auto endWrite = qScopeGuard([&] {
    if (!batching) tagWrite.reset();
    unindexedRow = 0;
  });
  try {
    // Taken in already, as it stands, when there was no room to wait.
    if (beginTagWrite() && !rowInTags(n)) {
      QByteArray bytes;
      readRowInto(n, bytes);
      updateTags(n, nullptr, bytes);
    }
    endTagWrite({});
  } catch (const Failure&) {
    if (batching) dropFailedBatch();
    throw;
  }
}

void Table::State::noteIndexFailure(const Failure& failure) {
  // A batch's update holds the index: the damage is met again, and marked,
  // after it.
  if (!index || tagWrite || failure.kind() != Failure::Kind::Corruption) return;
  try {
    nsx::IndexFile::Update update(*index);
    update.markStale();
  } catch (const Failure&) {
    // Marked already, or the lock was not to be had: either way the index
    // is refused again where it is next used.
  }
}

}  // namespace dbf
