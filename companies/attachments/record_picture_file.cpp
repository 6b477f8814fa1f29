/*
 * Maps a data folder and a picture key to a picture file and a fit setting, and reads and writes
 * both. Paths are worked out afresh on each call; the only state that changes is the bytes of the
 * last successful load. Both writing methods create the folder first, while the reading ones leave
 * the disk as it is.
 */
#include "companies/attachments/record_picture_file.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/ini/ini_file.h"

#include <QDir>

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
  // The key is trimmed for the file name, so "C12 " leads to MC12.OLE; the settings file is given
  // the key untrimmed.
  return fs::resolveCase(fs::pathInFolder(m_dataFolder + QStringLiteral("/IMAGE"),
                                         u'M' + m_imageKey.trimmed() + QStringLiteral(".OLE"), QStringLiteral("코드")));
}

bool RecordPictureFile::exists() const {
  try {
    return fs::isRegularFile(path());
  } catch (const Failure&) {
    return false;  // a key no file can have
  }
}

RecordPictureFile::Content RecordPictureFile::load() {
  // Cleared first, so after a missing, unreadable or failed read bytes() is empty rather than
  // holding an earlier picture.
  m_bytes.clear();
  const std::optional<QByteArray> bytes = fs::readRecordFile(path(), fs::kPictureCeiling);
  if (!bytes) return Content::None;
  if (!isPng(*bytes)) return Content::Unreadable;
  m_bytes = *bytes;
  return Content::Png;
}

void RecordPictureFile::save(const QByteArray& png) const {
  Q_ASSERT(isPng(png));
  // Called for its effect: the folder must exist before the file is written.
  imageFolder();
  fs::writeRecordFile(path(), png);
}

bool RecordPictureFile::fitsWindow() const {
  // The default covers a missing key, so a picture with no stored setting fits the window.
  return ini::readValue(settingsFile(), kStatSection, m_imageKey, kFit) == kFit;
}

void RecordPictureFile::setFitsWindow(bool fit) const {
  imageFolder();
  ini::writeValue(settingsFile(), kStatSection, m_imageKey, fit ? kFit : kActualSize);
}

// Compares the eight-byte PNG signature only; a damaged image can still pass and fail later when
// decoded.
bool RecordPictureFile::isPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

QString RecordPictureFile::settingsFile() const {
  return fs::resolveCase(m_dataFolder + QStringLiteral("/IMAGE/SLIMAGE.INI"));
}
