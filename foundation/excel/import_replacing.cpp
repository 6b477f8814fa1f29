#include "platform/dbf/table.h"
#include "foundation/excel/import_rows.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

// The files of a table: the table itself and its memo and index files
// beside it, in their spelling on disk.
QStringList tableFiles(const dbf::Table& table) {
  const QFileInfo info(table.path());
  const QStringList siblings =
      info.dir().entryList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files);
  QStringList files;
  for (const QString& name : siblings) {
    const QString suffix = QFileInfo(name).suffix().toUpper();
    if (suffix == QLatin1StringView("DBF") || suffix == QLatin1StringView("SMT") ||
        suffix == QLatin1StringView("NSX"))
      files.append(info.dir().filePath(name));
  }
  return files;
}

bool copyReplacing(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}

// The order, filter and opening of a table, to reopen it as it was.
struct Opening {
  int order;
  QString filter;

  explicit Opening(const dbf::Table& table) : order(table.order()), filter(table.filter()) {}

  void reopen(dbf::Table& table, bool exclusive) const {
    table.close();
    table.setExclusive(exclusive);
    table.open();
    table.setOrder(order);
    table.setFilter(filter);
    table.goTop();
  }
};

class SetAside {
 public:
  explicit SetAside(const QStringList& files) : m_files(files) {
    for (const QString& file : files)
      if (!m_folder.isValid() || !QFile::copy(file, m_folder.filePath(QFileInfo(file).fileName())))
        throw Failure(Failure::Kind::IoError,
                      QStringLiteral("자료를 비우기 전에 복사해 둘 수 없습니다: %1").arg(file));
  }

  // Puts the copies back over the table's files, which must be closed.
  void putBack() {
    for (const QString& file : m_files) {
      if (copyReplacing(m_folder.filePath(QFileInfo(file).fileName()), file)) continue;
      m_folder.setAutoRemove(false);
      throw Failure(Failure::Kind::IoError,
                    QStringLiteral("가져오기에 실패한 자료를 되돌리지 못했습니다. 원래 자료가 %1 폴더에 "
                                   "있으니 복사해 넣으십시오.")
                        .arg(QDir::toNativeSeparators(m_folder.path())));
    }
  }

 private:
  QStringList m_files;
  QTemporaryDir m_folder;
};

}  // namespace

ImportCounts importRowsReplacing(dbf::Table& target, const SheetRows& sheet, const ImportRowFunction& importRow,
                                 const std::function<void()>& emptied, const ImportProgress& progress, int firstRow,
                                 const std::function<bool(const ImportCounts&)>& keep, bool* kept) {
  if (kept) *kept = false;
  const Opening opening(target);
  try {
    opening.reopen(target, true);
  } catch (const Failure&) {
    opening.reopen(target, false);
    throw;
  }

  std::optional<SetAside> copies;
  ImportCounts counts;
  bool keepIt = true;
  try {
    copies.emplace(tableFiles(target));
    target.zap();
    target.setOrder(opening.order);
    counts = importRows(sheet, QStringLiteral("init"), importRow, progress, firstRow);
    keepIt = !keep || keep(counts);
    if (!keepIt) target.close();
    if (keepIt && emptied) emptied();
  } catch (...) {
    try {
      target.close();
    } catch (const Failure&) {
      // A row the importer left unwritten; the copies put back replace it anyway.
    }
    if (copies) copies->putBack();
    opening.reopen(target, false);
    throw;
  }
  if (!keepIt) copies->putBack();
  opening.reopen(target, false);
  if (kept) *kept = keepIt;
  return counts;
}

ImportCounts importRowsReplacing(dbf::Table& target, const QList<QStringList>& grid,
                                 const ImportRowFunction& importRow, const std::function<void()>& emptied,
                                 const ImportProgress& progress, int firstRow) {
  return importRowsReplacing(target, gridRows(grid), importRow, emptied, progress, firstRow);
}
