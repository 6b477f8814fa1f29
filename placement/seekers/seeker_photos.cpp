/*
 * Finds, stores and replaces a seeker's photo file, whose name is derived from the code. Storing
 * decodes the chosen picture, writes the new file and then deletes the earlier ones, so each step
 * that can throw comes before the first deletion.
 */
#include "placement/seekers/seeker_photos.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "placement/records/ledger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

QString findSeekerPhoto(const QString& dataFolder, const QString& code) {
  for (const QString& path : seekerPhotoPaths(dataFolder, code))
    if (QFileInfo::exists(path)) return path;
  return {};
}

QString storeSeekerPhoto(const QString& dataFolder, const QString& code, const QString& chosenFile) {
  QImageReader reader(chosenFile);
  // Decodes the whole image, so a file with a picture's extension but unreadable content is
  // refused before the folder is touched.
  if (reader.read().isNull())
    throw Failure(Failure::Kind::InvalidArgument,
                  QStringLiteral("사진을 읽을 수 없습니다.\r%1").arg(QDir::toNativeSeparators(chosenFile)));

  const QString folder = fs::resolveCase(dataFolder + QStringLiteral("/Image"));
  if (!QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("사진 폴더를 만들 수 없습니다: %1").arg(folder));
  const QString fileName = QFileInfo(chosenFile).fileName();
  // The last dot counts: "a.b.jpg" gives ".jpg", and a name without a dot gives no extension.
  const int dot = fileName.lastIndexOf(u'.');
  const QString extension = dot < 0 ? QString() : fileName.mid(dot);
  QString name = code;
  // A code stored as "  12*" gives the file name "12".
  name.remove(u' ').remove(u'*');
  const QString target = fs::pathInFolder(folder, name + extension, QStringLiteral("코드"));
  const QStringList olds = seekerPhotoPaths(dataFolder, code);

  // The copy replaces the photo only once whole, so a failed copy leaves the
  // old photo in place.
  QFile source(chosenFile);
  if (!source.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError, QStringLiteral("사진을 복사할 수 없습니다: %1").arg(target));
  fs::writeRecordFile(target, source);
  for (const QString& old : olds)
    if (old != target) QFile::remove(old);  // a photo of another kind that stays would be found first
  return target;
}
