// Writing rows: the buffered change, append, and the locks that guard them.

#include "table_state.h"

#include "environment.h"
#include "field_codec.h"
#include "file_lock.h"

#include <QScopeGuard>

namespace dbf {
namespace {

constexpr qint64 kAppendLock = lock::kRowBase;

qint64 rowLock(qint64 n) { return lock::kRowBase + n; }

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
  if (!holdsRow(n) && !takeLock(rowLock(n), 1))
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
  if (!tableLocked) dropLock(rowLock(lockedRow), 1);
  lockedRow = 0;
}

void Table::State::lockTable() {
  requireWritable();
  if (tableLocked) return;
  if (!takeLock(lock::kRowBase, lock::kTableLength))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표를 다른 사용자가 고치고 있어 표 전체를 잠글 수 없습니다. 잠시 후 다시 하십시오.").arg(name));
  tableLocked = true;
}

void Table::State::unlockTable() {
  requireOpen();
  if (!tableLocked) return;
  flush();
  if (lockedRow != 0) {
    // Keep the byte of the row this cursor still holds.
    dropLock(lock::kRowBase, lockedRow);
    dropLock(rowLock(lockedRow) + 1, lock::kTableLength - lockedRow - 1);
  } else {
    dropLock(lock::kRowBase, lock::kTableLength);
  }
  tableLocked = false;
}

void Table::State::unlockAll() {
  requireOpen();
  flush();
  if (tableLocked || lockedRow != 0) dropLock(lock::kRowBase, lock::kTableLength);
  tableLocked = false;
  lockedRow = 0;
}

void Table::State::storeRow(qint64 n, const QByteArray& after, bool appending) {
  // Every row reaches the file here, whole, in one write: the place where
  // index tags are to be kept current with it.
  if (appending)
    file.writeAt(rowOffset(n), after + header::kEndMarker);
  else
    file.writeAt(rowOffset(n), after);
}

void Table::State::touchDate() {
  const QDate today = QDate::currentDate();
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
  if (!dirty) return;
  requireWritable();
  const qint64 n = recNo;
  const bool temporary = !holdsRow(n);
  if (temporary && !takeLock(rowLock(n), 1))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표의 %2번 행을 다른 사용자가 사용 중이라 저장하지 못했습니다. 잠시 후 다시 하십시오.").arg(name).arg(n));
  const auto release = qScopeGuard([&] {
    if (temporary) dropLock(rowLock(n), 1);
  });

  // Only the fields this cursor changed are written over the row as it is
  // now in the file, so a change another PC made meanwhile to other fields
  // is kept.
  QByteArray after;
  readRowInto(n, after);
  overlayChanges(after);
  for (auto it = pendingMemos.cbegin(); it != pendingMemos.cend(); ++it) {
    const int offset = layout.offsets[it.key()];
    const int width = layout.fields[it.key()].width;
    const quint32 old = codec::readMemoBlock(QByteArrayView(after).sliced(offset, width)).value_or(0);
    const quint32 block = memoFile().write(old, it.value(), Environment::lockTimeout());
    after.replace(offset, width, codec::encodeMemoBlock(block));
  }
  storeRow(n, after, false);
  touchDate();
  syncForCommit(!pendingMemos.isEmpty());
  row = after;
  clearChanges();
}

void Table::State::append() {
  requireWritable();
  beginMove();
  const bool viaAppendLock = !tableLocked;
  if (viaAppendLock && !takeLock(kAppendLock, 1))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표에 다른 사용자가 행을 추가하고 있습니다. 잠시 후 다시 하십시오.").arg(name));
  const auto release = qScopeGuard([&] {
    if (viaAppendLock) dropLock(kAppendLock, 1);
  });

  // The row and the end marker first, then the count: a crash in between
  // leaves a table that opens with its old rows.
  const qint64 n = countFromFile() + 1;
  const QByteArray blank(layout.recordLength, ' ');
  storeRow(n, blank, true);
  syncForCommit(false);
  // Locked before the count shows it, so no one else gets it first.
  if (!holdsRow(n) && !takeLock(rowLock(n), 1))
    fail(Failure::Kind::Busy,
         QStringLiteral("%1 표의 %2번 행을 다른 사용자가 사용 중입니다. 잠시 후 다시 하십시오.").arg(name).arg(n));
  releaseRow();
  lockedRow = n;
  const QDate today = QDate::currentDate();
  file.writeAt(header::kDateOffset, header::dateBytes(today) + header::countBytes(n));
  dateWritten = today;
  syncForCommit(false);

  row = blank;
  recNo = n;
  atEnd = false;
  if (fastMode) cachedCount = n;
}

}  // namespace dbf
