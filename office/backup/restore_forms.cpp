#include "office/backup/restore_forms.h"

#include "foundation/print/shipped_templates.h"
#include "platform/archive/zip_archive.h"
#include "platform/failure.h"
#include "platform/fs/record_file.h"

#include <QDir>
#include <QSet>

namespace {

// More than every form a program ships, many times over; a form is a page
// of text.
constexpr qint64 kFormsCeiling = 4 * 1024 * 1024;

// The bytes of the regular file at path; none when it is missing, larger
// than the forms' ceiling or unreadable: such a form is told apart.
std::optional<QByteArray> formBytes(const QString& path) {
  try {
    return fs::readRecordFile(path, kFormsCeiling);
  } catch (const Failure&) {
    // Not a form that could be the same: the caller names it.
    return std::nullopt;
  }
}

// Whether the form unpacked at unpacked is the one the data folder prints
// fileName with now.
bool sameAsFormInUse(const QString& unpacked, const QString& fileName, const QString& dataFolder,
                     const QString& shippedFolder) {
  const std::optional<QByteArray> archived = formBytes(unpacked);
  const std::optional<QByteArray> inUse = formBytes(printFormFile(dataFolder, shippedFolder, fileName));
  return archived && inUse && *archived == *inUse;
}

}  // namespace

QList<LeftOutEntry> withoutFormsInUse(const QList<LeftOutEntry>& leftOut, const QString& archivePath,
                                      const QString& password, const QString& unpackFolder, const QString& dataFolder,
                                      const QString& shippedFolder, const std::function<bool()>& stopped) {
  QSet<QString> forms;
  for (const LeftOutEntry& entry : leftOut)
    if (entry.kind == BackupEntryKind::OfficeForm) forms.insert(entry.name);
  if (forms.isEmpty()) return leftOut;
  archive::ExtractOptions extract;
  extract.takes = [&forms](const QString& name) { return forms.contains(name); };
  extract.byteLimit = kFormsCeiling;
  extract.stopped = stopped;
  if (archive::extractZip(archivePath, password, unpackFolder, extract).outcome != archive::ReadOutcome::Complete)
    return leftOut;
  QList<LeftOutEntry> named;
  for (const LeftOutEntry& entry : leftOut) {
    if (entry.kind == BackupEntryKind::OfficeForm) {
      const QString name = QString(entry.name).replace(u'\\', u'/');
      if (sameAsFormInUse(QDir(unpackFolder).filePath(name), name.section(u'/', -1), dataFolder, shippedFolder))
        continue;
    }
    named.append(entry);
  }
  return named;
}
