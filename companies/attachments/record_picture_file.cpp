#include "companies/attachments/record_picture_file.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QString kStatSection = QStringLiteral("STAT");
const QString kFit = QStringLiteral("S");
const QString kActualSize = QStringLiteral("C");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

RecordPictureFile::RecordPictureFile(const QString& dataFolder, const QString& imageKey)
    : m_dataFolder(dataFolder), m_imageKey(imageKey) {}

QString RecordPictureFile::imageFolder() const {
  const QString folder = fs::resolveCase(m_dataFolder + QStringLiteral("/IMAGE"));
  // Only the IMAGE folder is made: a data folder that cannot be reached is
  // never made anew here.
  if (!QDir(folder).exists() && !QDir().mkdir(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("그림 폴더를 만들 수 없습니다: %1").arg(shown(folder)));
  return folder;
}

QString RecordPictureFile::path() const {
  return fs::resolveCase(m_dataFolder + QStringLiteral("/IMAGE/M") + m_imageKey.trimmed() + QStringLiteral(".OLE"));
}

RecordPictureFile::Content RecordPictureFile::load() {
  m_bytes.clear();
  QFile file(path());
  if (!file.exists()) return Content::None;
  if (!file.open(QIODevice::ReadOnly))
    throw Failure(
        Failure::Kind::IoError,
        QStringLiteral("그림 파일을 읽을 수 없습니다: %1 (%2)").arg(shown(file.fileName()), file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw Failure(
        Failure::Kind::IoError,
        QStringLiteral("그림 파일을 읽을 수 없습니다: %1 (%2)").arg(shown(file.fileName()), file.errorString()));
  if (!isPng(bytes)) return Content::Unreadable;
  m_bytes = bytes;
  return Content::Png;
}

void RecordPictureFile::save(const QByteArray& png) const {
  Q_ASSERT(isPng(png));
  imageFolder();
  QSaveFile file(path());
  if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
    throw Failure(
        Failure::Kind::IoError,
        QStringLiteral("그림 파일을 저장할 수 없습니다: %1 (%2)").arg(shown(file.fileName()), file.errorString()));
}

bool RecordPictureFile::fitsWindow() const {
  return ini::readValue(settingsFile(), kStatSection, m_imageKey, kFit) == kFit;
}

void RecordPictureFile::setFitsWindow(bool fit) const {
  imageFolder();
  ini::writeValue(settingsFile(), kStatSection, m_imageKey, fit ? kFit : kActualSize);
}

bool RecordPictureFile::isPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

QString RecordPictureFile::settingsFile() const {
  return fs::resolveCase(m_dataFolder + QStringLiteral("/IMAGE/SLIMAGE.INI"));
}
