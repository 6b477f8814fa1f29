// Creating a table from a field list.

#include "platform/dbf/table_state.h"

#include "platform/fs/path_case.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace dbf {
namespace {

// Writes contents to a new file under a temporary name beside target and
// puts it on disk; returns that name.
QString writeTemporary(const QString& target, const QByteArray& contents) {
  const QString name = temporaryNameFor(target);
  DataFile file = DataFile::createNew(name);
  try {
    file.writeAt(0, contents);
    file.syncData();
  } catch (...) {
    file.close();
    QFile::remove(name);
    throw;
  }
  return name;
}

}  // namespace


void Table::create(const QString& path, const QList<FieldDef>& fields) {
  const QList<FieldDef> checked = header::checkedFieldList(fields);
  const QFileInfo given(path);
  const QString folder = fs::resolveCase(given.path());
  if (!QFileInfo(folder).isDir())
    throw Failure(Failure::Kind::IoError, QStringLiteral("표를 만들 폴더 %1이(가) 없습니다.").arg(folder));
  const QString target = folder + u'/' + given.fileName();
  if (QFileInfo::exists(fs::resolveCase(target)))
    throw Failure(Failure::Kind::IoError, QStringLiteral("%1 표가 이미 있습니다.").arg(fs::resolveCase(target)));
  const bool hasMemo = std::any_of(checked.begin(), checked.end(), [](const FieldDef& f) { return f.type == 'M'; });
  // A memo file left without its table is replaced, in the spelling it has.
  const QString memoTarget = fs::resolveCase(folder + u'/' + given.completeBaseName() + QStringLiteral(".SMT"));

  QStringList leftovers;
  const auto cleanUp = qScopeGuard([&] {
    for (const QString& name : leftovers) QFile::remove(name);
  });
  leftovers.append(writeTemporary(target, header::build(checked, QDate::currentDate()) + header::kEndMarker));
  if (hasMemo) leftovers.append(writeTemporary(memoTarget, MemoFile::emptyFile()));

  // The table's name is claimed without replacing anything, so of two PCs
  // creating the same table at once one wins and the other is told.
  if (!renameNoReplace(leftovers.first(), target))
    throw Failure(Failure::Kind::IoError, QStringLiteral("%1 표가 이미 있습니다.").arg(target));
  leftovers.first() = target;
  if (hasMemo) {
    renameOver(leftovers.last(), memoTarget);
    leftovers.removeLast();
  }
  syncFolder(folder);
  leftovers.clear();
}

}  // namespace dbf
