// Pack, zap and widening a field: whole-table work that needs the table open exclusively.

#include "platform/dbf/table_state.h"

#include "platform/dbf/file_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

#include <sys/stat.h>

namespace dbf {
namespace {

constexpr qint64 kCopyBuffer = 1 << 20;

}  // namespace

void Table::State::requireExclusive(const QString& what) const {
  requireWritable();
  if (!exclusive)
    fail(Failure::Kind::Busy, QStringLiteral("%1 표를 단독으로 열어야 %2 수 있습니다.").arg(name, what));
}

qint64 Table::State::rewrite(QByteArray head, const std::function<QByteArray(QByteArrayView)>& rowOf) {
  flush();
  const qint64 rows = count();
  // The new table is built beside the old one and renamed over it only
  // when it is complete and on disk: a crash leaves the old table whole.
  const QString path = file.path();
  const QString temporaryPath = path + QStringLiteral(".pack");
  QFile::remove(temporaryPath);  // left by a rewrite that died; no one else rewrites while we hold the table
  DataFile rewritten = DataFile::createNew(temporaryPath);
  auto discard = qScopeGuard([&] { QFile::remove(temporaryPath); });
  struct stat info;
  if (::fstat(file.handle(), &info) == 0) ::fchmod(rewritten.handle(), info.st_mode & 07777);

  QByteArray kept;
  qint64 written = 0;
  qint64 keptRows = 0;
  scanRows(1, rows, [&](qint64, QByteArrayView bytes) {
    const QByteArray row = rowOf(bytes);
    if (row.isEmpty()) return;
    kept.append(row);
    ++keptRows;
    if (kept.size() < kCopyBuffer) return;
    rewritten.writeAt(head.size() + written, kept);
    written += kept.size();
    kept.clear();
  });
  rewritten.writeAt(head.size() + written, kept + header::kEndMarker);
  head.replace(header::kDateOffset, 3, header::dateBytes(QDate::currentDate()));
  head.replace(header::kCountOffset, 4, header::countBytes(keptRows));
  rewritten.writeAt(0, head);
  rewritten.syncData();

  // The new file is held exclusively before it takes the table's name, so
  // no other process can open it in between.
  if (!lock::tryLock(rewritten.handle(), lock::kOpenMode, 1, lock::Mode::Write))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표를 다른 사용자가 사용 중입니다.").arg(name));
  rewritten.renameTo(path);
  discard.dismiss();
  syncFolder(QFileInfo(path).path());
  file = std::move(rewritten);
  heldCount = keptRows;
  wholeRows = -1;
  headerCount = keptRows;
  lockedRow = 0;
  dateWritten = QDate::currentDate();
  recoveryNote.clear();
  return keptRows;
}

QByteArray Table::State::headerBytes() const {
  QByteArray head(layout.headerLength, Qt::Uninitialized);
  if (!file.readExactAt(0, head.data(), head.size()))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(name));
  return head;
}

void Table::State::pack() {
  requireExclusive(QStringLiteral("삭제된 행을 정리할"));
  rewrite(headerBytes(), [](QByteArrayView bytes) {
    return bytes[0] == header::kDeletedFlag ? QByteArray() : bytes.toByteArray();
  });
  if (index) rebuildIndex(tagDefs());
}

void Table::State::widenField(int fieldIndex, int width) {
  requireExclusive(QStringLiteral("필드를 넓힐"));
  const FieldDef field = layout.fields.value(fieldIndex);
  const QByteArray head = header::widenedHeader(headerBytes(), layout, fieldIndex, width);
  const int offset = layout.offsets.value(fieldIndex);
  // A number stays right-aligned, a text left-aligned.
  const QByteArray blanks(width - field.width, ' ');
  const bool number = field.type == 'N';
  rewrite(head, [&](QByteArrayView bytes) {
    QByteArray row = bytes.toByteArray();
    row.insert(number ? offset : offset + field.width, blanks);
    return row;
  });
  clearChanges();
  layout = header::parse(head, name);
  changed.assign(layout.fields.size(), false);
  row = QByteArray(layout.recordLength, ' ');
  // The tags' keys are read at the fields' offsets, which have moved.
  if (index) rebuildIndex(tagDefs());
}

void Table::State::zap() {
  requireExclusive(QStringLiteral("모든 행을 지울"));
  clearChanges();
  unindexedRow = 0;
  unwrittenRow = 0;
  // The count first: a crash before the truncation leaves an empty table.
  file.writeAt(header::kDateOffset, header::dateBytes(QDate::currentDate()) + header::countBytes(0));
  heldCount = 0;
  wholeRows = -1;
  headerCount = 0;
  file.truncate(layout.headerLength);
  file.writeAt(layout.headerLength, QByteArray(1, header::kEndMarker));
  const bool hasMemo = !memoPath.isEmpty() && QFileInfo::exists(memoPath);
  if (hasMemo) memoFile().clear();
  syncForCommit(hasMemo);
  lockedRow = 0;
  dateWritten = QDate::currentDate();
  recoveryNote.clear();
  if (index) rebuildIndex(tagDefs());
}

void Table::pack() {
  d->pack();
  goTop();
}

void Table::widenField(QStringView field, int width) {
  const int index = fieldIndex(field);
  if (index < 0) throw Failure(Failure::Kind::NotFound, QStringLiteral("%1 표에 %2 필드가 없습니다.").arg(tableName(), field));
  d->widenField(index, width);
  goTop();
}

void Table::zap() {
  d->zap();
  goTop();
}

}  // namespace dbf
