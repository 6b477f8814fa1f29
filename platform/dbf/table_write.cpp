// Writing rows: the buffered change, append, and the locks that guard them.

#include "platform/dbf/table_state.h"

#include "platform/dbf/environment.h"
#include "platform/dbf/field_codec.h"
#include "platform/dbf/file_lock.h"

#include <QScopeGuard>

#include <ctime>

#include <utility>

namespace dbf {
namespace {

// The date the header records, read from the clock at most once a second:
// the local date costs a look at the time zone.
QDate currentDay() {
  thread_local std::time_t checked = 0;
  thread_local QDate date;
  const std::time_t now = std::time(nullptr);
  if (now != checked) {
    checked = now;
    date = QDate::currentDate();
  }
  return date;
}

constexpr qint64 kAppendLock = lock::kRowBase;

}  // namespace

bool Table::State::takeLock(qint64 offset, qint64 length) {
  // An exclusive open keeps every other cursor out already.
  if (exclusive) return true;
  return lock::lock(file.handle(), offset, length, lock::Mode::Write, Environment::lockTimeout());
}

void Table::State::dropLock(qint64 offset, qint64 length) {
  if (!exclusive) lock::unlock(file.handle(), offset, length);
}

void Table::State::lockRow(qint64 n) {
  requireWritable();
  if (!holdsRow(n) && !takeLock(lock::rowLockOffset(n), 1))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표의 %2번 행을 다른 사용자가 사용 중입니다. 잠시 후 다시 하십시오.").arg(name).arg(n));
  if (lockedRow != n) releaseRow();
  lockedRow = n;
  // What others wrote before the lock was taken, under this cursor's changes.
  QByteArray fresh;
  readRowInto(n, fresh);
  overlayChanges(fresh);
  row = fresh;
}

void Table::State::releaseRow() {
  if (lockedRow == 0) return;
  if (!tableLocked) dropLock(lock::rowLockOffset(lockedRow), 1);
  lockedRow = 0;
}

void Table::State::lockTable() {
  requireWritable();
  if (tableLocked) return;
  if (!takeLock(lock::kRowBase, lock::kTableLength))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표를 다른 사용자가 고치고 있어 표 전체를 잠글 수 없습니다. 잠시 후 다시 하십시오.").arg(name));
  tableLocked = true;
  appendedUnderLock = 0;
}

void Table::State::unlockTable() {
  requireOpen();
  if (!tableLocked) return;
  if (batching) commitBatch();
  flush();
  if (lockedRow != 0) {
    // Keep the byte of the row this cursor still holds.
    dropLock(lock::kRowBase, lockedRow);
    dropLock(lock::rowLockOffset(lockedRow) + 1, lock::kTableLength - lockedRow - 1);
  } else {
    dropLock(lock::kRowBase, lock::kTableLength);
  }
  tableLocked = false;
}

void Table::State::unlockAll() {
  requireOpen();
  if (batching) commitBatch();
  flush();
  if (tableLocked || lockedRow != 0) dropLock(lock::kRowBase, lock::kTableLength);
  tableLocked = false;
  lockedRow = 0;
}

void Table::State::touchDate() {
  const QDate today = currentDay();
  if (dateWritten == today) return;
  file.writeAt(header::kDateOffset, header::dateBytes(today));
  dateWritten = today;
}

void Table::State::syncForCommit(bool memoChanged) {
  if (commitLevel != CommitLevel::Full || fastMode) return;
  file.syncData();
  if (memoChanged) memo.syncData();
}

void Table::State::flush() {
  if (!dirty) {
    writeUnwrittenRow();
    if (unindexedRow != 0) indexAppendedRow();
    return;
  }
  requireWritable();
  const qint64 n = recNo;
  const bool temporary = !holdsRow(n);
  if (temporary && !takeLock(lock::rowLockOffset(n), 1))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표의 %2번 행을 다른 사용자가 사용 중이라 저장하지 못했습니다. 잠시 후 다시 하십시오.").arg(name).arg(n));
  const auto release = qScopeGuard([&] {
    if (temporary) dropLock(lock::rowLockOffset(n), 1);
  });

  // A row this cursor appended whose first write fails before its bytes
  // are in the file keeps the change, to be tried again, and goes when the
  // cursor lets go of it unwritten (withdrawAppended()). In a batch the
  // change goes with the batch, and a row the batch appended never was in
  // the file.
  const bool firstWrite = blankRow == n && holdsRow(n) && !(batching && n > batchBase);
  bool written = false;
  try {
    writeRow(n, written);
  } catch (const Failure&) {
    // Half of the batch's update is no update: it goes whole.
    if (batching) dropFailedBatch();
    if (firstWrite && !written) {
      failedAppend = n;
      blankRow = n;
    }
    throw;
  }
  if (failedAppend == n) failedAppend = 0;
}

// The change of row n, held by this cursor, written over the row as the
// file has it, with the tags; written says when the row's bytes are in the
// file.
void Table::State::writeRow(qint64 n, bool& written) {
  // The index is held from before the row is read: the last writer's row
  // is in place then, and the tags hold the row as read.
  const auto endWrite = qScopeGuard([&] {
    if (!batching) tagWrite.reset();
  });
  const bool kept = beginTagWrite();
  // Only the fields this cursor changed are written over the row as it is
  // now in the file, so a change another PC made meanwhile to other fields
  // is kept.
  QByteArray before;
  if (blankRow == n && holdsRow(n))
    before.fill(' ', layout.recordLength);
  else
    readRowInto(n, before);
  blankRow = 0;
  QByteArray after = before;
  overlayChanges(after);
  for (auto it = pendingMemos.cbegin(); it != pendingMemos.cend(); ++it) {
    const int offset = layout.offsets[it.key()];
    const int width = layout.fields[it.key()].width;
    const quint32 old = codec::readMemoBlock(QByteArrayView(after).sliced(offset, width)).value_or(0);
    const quint32 block = memoFile().write(old, it.value(), Environment::lockTimeout());
    after.replace(offset, width, codec::encodeMemoBlock(block));
  }
  // A row appended while the table is held alone reaches the file here for
  // the first time, with the end marker behind it.
  const nsx::TableWrite write{rowOffset(n), std::exchange(unwrittenRow, 0) == n ? after + header::kEndMarker : after};
  const bool newToTags = kept && !rowInTags(n);
  if (newToTags && !batching) {
    // A row new to the tags (this cursor appended it) is written before
    // they take it in: should this process die in between, the next writer
    // takes it in as it stands.
    file.writeAt(write.offset, write.bytes);
    written = true;
    syncForCommit(!pendingMemos.isEmpty());
    updateTags(n, nullptr, after);
    endTagWrite({});
  } else {
    // A row the tags hold, and every row of a batch, is written with them,
    // by the index's journal.
    updateTags(n, newToTags ? nullptr : &before, after);
    endTagWrite({write});
    if (!batching) syncForCommit(!pendingMemos.isEmpty());
  }
  if (unindexedRow == n) unindexedRow = 0;
  if (!exclusive) touchDate();
  else if (!headerDeferred()) writeHeader();
  row = after;
  clearChanges();
}

void Table::State::append() {
  requireWritable();
  beginMove();
  if (exclusive) return appendHeld();
  if (batching) return appendBatched();
  const bool viaAppendLock = !tableLocked;
  if (viaAppendLock && !takeLock(kAppendLock, 1))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표에 다른 사용자가 행을 추가하고 있습니다. 잠시 후 다시 하십시오.").arg(name));
  const auto release = qScopeGuard([&] {
    if (viaAppendLock) dropLock(kAppendLock, 1);
  });

  // The row and the end marker first, then the count: a crash in between
  // leaves a table that opens with its old rows. The blank row enters the
  // tags with its first change (see flush()), so no reader meets it under
  // blank keys and the tags change once per new row, not twice; until then
  // its lock says that its appender is at work on it, and the tags wait
  // for it (table_upkeep.cpp).
  // Under the table's lock the count can only have grown by this cursor's
  // own rows: a share that shows an older count than the one written here
  // must not have the new row take the place of the last one.
  const qint64 n = rowsNow() + 1;
  const QByteArray blank(layout.recordLength, ' ');
  file.writeAt(rowOffset(n), blank + header::kEndMarker);
  syncForCommit(false);
  // Locked before the count shows it, so no one else gets it first.
  if (!holdsRow(n) && !takeLock(lock::rowLockOffset(n), 1))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표의 %2번 행을 다른 사용자가 사용 중입니다. 잠시 후 다시 하십시오.").arg(name).arg(n));
  releaseRow();
  lockedRow = n;
  const QDate today = currentDay();
  file.writeAt(header::kDateOffset, header::dateBytes(today) + header::countBytes(n));
  headerCount = n;
  dateWritten = today;
  if (tableLocked) appendedUnderLock = n;
  try {
    syncForCommit(false);
  } catch (const Failure&) {
    withdrawAppended(n, n, true);
    throw;
  }
  becomeAppended(n);
}

qint64 Table::State::rowsNow() const {
  // Under the table's lock no one else appends: once this cursor has, the
  // count it wrote is the count, with no read of the header. The file's
  // count may also show fewer (a share behind): the rows are still there.
  if (tableLocked && appendedUnderLock > 0) return appendedUnderLock;
  return countFromFile();
}

void Table::State::withdrawAppended(qint64 first, qint64 last, bool appendLockHeld) noexcept {
  // Only while this cursor still holds the rows: no one else has written
  // them. Nor within a batch, whose update holds the index already.
  if (exclusive || !holdsRow(last) || batching || tagWrite) return;
  try {
    // A cursor that holds the table holds the append lock with it.
    const bool locking = !appendLockHeld && !tableLocked;
    if (locking && !takeLock(kAppendLock, 1)) return;
    const auto release = qScopeGuard([&] {
      if (locking) dropLock(kAppendLock, 1);
    });
    if (countFromFile() != last) return;  // another row came after them
    if (index) {
      // The tags wait for the rows (pending, or past the rows taken in)
      // unless there was no room to wait, or an update that took them in
      // was committed: then they are in them, and stay.
      nsx::IndexFile::Update update(*index);
      for (qint64 n = first; n <= last; ++n)
        if (rowInTags(n)) return;
      if (index->recordCount() >= first) {
        QList<quint32> waiting = index->pending();
        waiting.removeIf([&](quint32 n) { return n >= first && n <= last; });
        index->setTaken(first - 1, waiting);
      }
      update.commit({}, commitLevel == CommitLevel::Full && !fastMode);
    }
    file.writeAt(header::kCountOffset, header::countBytes(first - 1));
    headerCount = first - 1;
    if (appendedUnderLock >= first) appendedUnderLock = first - 1;
    syncForCommit(false);
  } catch (const Failure&) {
    return;  // they stay, blank: the next writer takes them in as they stand
  }
  // The cursor lets go of the rows as if they had never been appended.
  clearChanges();
  unindexedRow = blankRow = failedAppend = 0;
  releaseRow();
  toEnd(first - 1);
  if (fastMode) cachedCount = first - 1;
}

void Table::State::appendHeld() {
  // Held alone, the new row stays in memory until its first write puts it
  // on disk with the end marker, in one write; the header's count follows
  // at commit() and close() (headerDeferred()). No one else reads the file
  // meanwhile.
  const qint64 n = countFromFile() + 1;
  releaseRow();
  lockedRow = n;
  heldCount = n;
  unwrittenRow = n;
  becomeAppended(n);
}

void Table::State::appendBatched() {
  // Under the table's lock, held by the batch: the row is this cursor's
  // alone, and reaches the file when the batch commits.
  const qint64 n = countFromFile() + 1;
  releaseRow();
  lockedRow = n;
  batchTop = n;
  appendedUnderLock = n;
  becomeAppended(n);
}

void Table::State::writeAppendedRows(qint64 first, const QByteArray& rows) {
  const qint64 last = first + rows.size() / layout.recordLength - 1;
  file.writeAt(rowOffset(first), rows + header::kEndMarker);
  const QDate today = currentDay();
  file.writeAt(header::kDateOffset, header::dateBytes(today) + header::countBytes(last));
  headerCount = last;
  dateWritten = today;
}

void Table::State::becomeAppended(qint64 n) {
  row.fill(' ');
  recNo = n;
  atEnd = false;
  orderKnown = false;
  if (index) unindexedRow = n;
  blankRow = n;
  if (fastMode) cachedCount = n;
}

void Table::State::writeUnwrittenRow() {
  const qint64 n = std::exchange(unwrittenRow, 0);
  if (n != 0) file.writeAt(rowOffset(n), QByteArray(layout.recordLength, ' ') + header::kEndMarker);
}

bool Table::State::headerDeferred() const {
  return exclusive && (commitLevel == CommitLevel::Normal || fastMode);
}

void Table::State::writeHeader() {
  const QDate today = currentDay();
  const qint64 rows = countFromFile();
  if (headerCount == rows && dateWritten == today) return;
  file.writeAt(header::kDateOffset, header::dateBytes(today) + header::countBytes(rows));
  headerCount = rows;
  dateWritten = today;
}

}  // namespace dbf
