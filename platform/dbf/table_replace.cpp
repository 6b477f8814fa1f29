// Replacing a table whole by one built beside it, and finishing a
// replacement a crash cut short.

#include "platform/dbf/table_state.h"

#include "platform/dbf/file_lock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace dbf {
namespace {

// The memo and index files first, the table last: until the table's own
// name changes hands, a reader that is not held off (none is: the old table
// is held alone) would meet the old table.
constexpr const char16_t* kReplacedExtensions[] = {u".SMT", u".NSX", u".DBF"};

QString replacementMark(const QString& tablePath) { return siblingPath(tablePath, u".SWP"); }

void syncFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd == -1) return;  // not there: nothing to put on disk
  ::fsync(fd);
  ::close(fd);
}

// Renames what is left of the built table's files over the table's, then
// takes the mark away. Each step can be done again: a file renamed before a
// crash is simply not there to rename.
void completeReplacement(const QString& tablePath, const QString& builtPath) {
  for (const char16_t* extension : kReplacedExtensions) {
    const QString from = siblingPath(builtPath, extension);
    if (QFileInfo::exists(from)) renameOver(from, siblingPath(tablePath, extension));
  }
  const QString folder = QFileInfo(tablePath).path();
  syncFolder(folder);
  QFile::remove(replacementMark(tablePath));
  syncFolder(folder);
}

// The built table named by the mark beside tablePath, or empty.
QString markedReplacement(const QString& tablePath) {
  QFile mark(replacementMark(tablePath));
  if (!mark.open(QIODevice::ReadOnly)) return {};
  const QString name = QString::fromUtf8(mark.read(1024)).trimmed();
  // The mark names a file of the same folder, nothing else.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\')) return {};
  return QFileInfo(tablePath).path() + u'/' + name;
}

}  // namespace

void Table::State::finishReplacement(const QString& path) {
  if (!QFileInfo::exists(replacementMark(path))) return;
  // Held alone while the rest is renamed: the replacing process holds the
  // table (old or new) alone until it is done, so a mark met while it works
  // makes this open fail as busy, as it would anyway.
  DataFile held = DataFile::open(path, DataFile::Access::ReadWrite);
  if (!lock::tryLock(held.handle(), lock::kOpenMode, 1, lock::Mode::Write))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표를 다른 곳에서 바꾸는 중입니다.").arg(QFileInfo(path).fileName()));
  const QString built = markedReplacement(path);
  if (built.isEmpty()) {
    QFile::remove(replacementMark(path));
    return;
  }
  completeReplacement(path, built);
}

void Table::State::replaceWith(const QString& builtPath) {
  requireExclusive(QStringLiteral("통째로 바꿀"));
  flush();
  const QString path = file.path();
  const QString folder = QFileInfo(path).path();
  if (QFileInfo(builtPath).absolutePath() != QFileInfo(path).absolutePath())
    fail(Failure::Kind::InvalidArgument, QStringLiteral("%1 표는 같은 폴더의 표로만 바꿀 수 있습니다.").arg(name));
  for (const char16_t* extension : kReplacedExtensions) syncFile(siblingPath(builtPath, extension));

  // The built table is held alone before it takes the table's name, so that
  // no one opens it in between; the old one stays held until then.
  DataFile built = DataFile::open(builtPath, DataFile::Access::ReadWrite);
  if (!lock::tryLock(built.handle(), lock::kOpenMode, 1, lock::Mode::Write))
    fail(Failure::Kind::Busy, QStringLiteral("%1 표를 다른 사용자가 사용 중입니다.").arg(QFileInfo(builtPath).fileName()));

  // From the mark on, the replacement is decided: whoever opens the table
  // next finishes it.
  const QString mark = replacementMark(path);
  const QString markTemporary = temporaryNameFor(mark);
  {
    DataFile written = DataFile::createNew(markTemporary);
    written.writeAt(0, QFileInfo(builtPath).fileName().toUtf8());
    written.syncData();
  }
  renameOver(markTemporary, mark);
  syncFolder(folder);
  completeReplacement(path, builtPath);
  closeFiles();
}

void Table::replaceWith(const QString& builtPath) { d->replaceWith(builtPath); }

}  // namespace dbf
