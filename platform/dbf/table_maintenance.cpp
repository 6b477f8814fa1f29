// Pack and zap: whole-table work that needs the table open exclusively.

#include "platform/dbf/table_state.h"

#include "platform/dbf/file_lock.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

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

void Table::State::pack() {
  requireExclusive(QStringLiteral("삭제된 행을 정리할"));
  flush();
  const qint64 rows = count();
  QByteArray head(layout.headerLength, Qt::Uninitialized);
  if (!file.readExactAt(0, head.data(), head.size()))
    fail(Failure::Kind::Corruption, QStringLiteral("%1 표의 머리부가 잘려 있습니다.").arg(name));

  // The packed table is built beside the old one and renamed over it only
  // when it is complete and on disk: a crash leaves the old table whole.
  const QString path = file.path();
  const QString temporaryPath = path + QStringLiteral(".pack");
  QFile::remove(temporaryPath);  // left by a pack that died; no one else packs while we hold the table
  DataFile packed = DataFile::createNew(temporaryPath);
  auto discard = qScopeGuard([&] { QFile::remove(temporaryPath); });
  struct stat info;
  if (::fstat(file.handle(), &info) == 0) ::fchmod(packed.handle(), info.st_mode & 07777);

  QByteArray kept;
  qint64 written = 0;
  scanRows(1, rows, [&](qint64, QByteArrayView bytes) {
    if (bytes[0] == header::kDeletedFlag) return;
    kept.append(bytes);
    if (kept.size() < kCopyBuffer) return;
    packed.writeAt(layout.headerLength + written, kept);
    written += kept.size();
    kept.clear();
  });
  packed.writeAt(layout.headerLength + written, kept + header::kEndMarker);
  const qint64 live = (written + kept.size()) / layout.recordLength;
  head.replace(header::kDateOffset, 3, header::dateBytes(QDate::currentDate()));
  head.replace(header::kCountOffset, 4, header::countBytes(live));
  packed.writeAt(0, head);
  packed.syncData();

  // The new file is held exclusively before it takes the table's name, so
  // no other process can open it in between.
  if (!lock::tryLock(packed.handle(), lock::kOpenMode, 1, lock::Mode::Write))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표를 다른 사용자가 사용 중입니다.").arg(name));
  packed.renameTo(path);
  discard.dismiss();
  syncFolder(QFileInfo(path).path());
  file = std::move(packed);
  heldCount = live;
  wholeRows = -1;
  headerCount = live;
  lockedRow = 0;
  dateWritten = QDate::currentDate();
  recoveryNote.clear();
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

void Table::zap() {
  d->zap();
  goTop();
}

}  // namespace dbf
