/*
 * Turns memo and list texts into CP949 files and back, deletes the pictures of a key and lists
 * folders as fixed-width entries. Memo and list loading share one reader, and saving splits lines
 * by the same rule, so a saved text comes back with its lines intact except for one line break at
 * its very end. Paths pass through fs::resolveCase before the disk is touched, so that a name
 * differing only in letter case is still found.
 */
#include "foundation/records/record_files.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

constexpr int kNameWidth = 32;

// The lines of text split at CRLF or LF; a line break at the very end ends
// the last line and starts no new one.
QStringList splitLines(const QString& text) {
  QString unified = text;
  unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = unified.split(u'\n');
  // "a\n" splits into "a" and an empty tail, which is dropped; "a\n\n" keeps one empty line, and
  // an empty text ends up with no lines at all.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// Reads the lines of fileName into lines; false (and no lines) when it does
// not exist.
bool recordFilesReadLines(const QString& fileName, QStringList& lines) {
  lines.clear();
  const std::optional<QByteArray> bytes = fs::readRecordFile(fs::resolveCase(fileName), fs::kMemoCeiling);
  if (!bytes) return false;
  lines = splitLines(cp949::decode(*bytes));
  return true;
}

// A file that is already absent counts as removed; only a delete that fails throws.
void removeFile(const QString& path) {
  QFile file(path);
  if (file.exists() && !file.remove())
    throw Failure(Failure::Kind::IoError,
                  QStringLiteral("파일을 지울 수 없습니다: %1 (%2)").arg(path, file.errorString()));
}

// Widths are CP949 bytes: a name of 10 Hangul syllables takes 20 of them and gets 12 blanks, which
// keeps the column aligned where a character count would not.
QString paddedName(const QString& name) {
  const QString cut = cp949::cutToWidth(name, kNameWidth);
  return cut + QString(kNameWidth - cp949::byteWidth(cut), u' ');
}

}  // namespace

bool xSaveMemo(const QString& memoText, const QString& fileName) {
  const QString path = fs::resolveCase(fileName);
  // Only a text without any character removes the file. A memo holding a single line break is
  // still written, as one empty line.
  if (memoText.isEmpty()) {
    removeFile(path);
    return false;
  }
  QByteArray bytes;
  for (const QString& line : splitLines(memoText))
    bytes += cp949::encode(line) + "\r\n";
  const QFileInfo info(path);
  if (!info.dir().exists() && !QDir().mkdir(info.path()))
    throw Failure(Failure::Kind::IoError, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(info.path()));
  fs::writeRecordFile(path, bytes);
  return true;
}

bool xLoadMemo(QString& memoText, const QString& fileName) {
  QStringList lines;
  // The result can be ignored: for a missing file lines stays empty, and joining no lines gives
  // the empty memo.
  recordFilesReadLines(fileName, lines);
  memoText = lines.join(u'\n');
  return true;
}

bool xLoadList(QStringList& list, const QString& fileName) {
  return recordFilesReadLines(fileName, list) && !list.isEmpty();
}

bool xDeleteImages(const QString& key) {
  QString bare = key;
  bare.remove(u' ').remove(u'*');
  const QString folder = xDataPath() + QStringLiteral("/Image");
  // The path is built before its file is removed, and every pass uses the same bare key, so a key
  // that is refused throws on the first extension with nothing deleted.
  for (const char* extension : {".jpg", ".jpeg", ".bmp", ".ico", ".emf", ".wmf"})
    removeFile(fs::resolveCase(fs::pathInFolder(folder, bare + QLatin1String(extension), QStringLiteral("코드"))));
  return true;
}

void xListDirectory(const QString& mask, aDirectory& list) {
  const QFileInfo maskInfo(mask);
  QString pattern = maskInfo.fileName();
  // "*.*" takes names without an extension as well.
  if (pattern == QStringLiteral("*.*"))
    pattern = QStringLiteral("*");
  QDir dir(fs::resolveCase(maskInfo.path()));
  dir.setNameFilters({pattern});
  dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System);
  dir.setSorting(QDir::Name);

  // The entries are gathered apart and assigned at the end, so the caller's list keeps its old
  // content until the new listing is complete.
  aDirectory entries;
  for (const QFileInfo& info : dir.entryInfoList()) {
    const bool folder = info.isDir();
    if (!folder && info.size() == 0)
      continue;
    const QDateTime written = info.lastModified();
    DirectoryEntry entry;
    entry.Name = paddedName(info.fileName());
    // Size has 32 bits, so a larger file is capped at 2147483647 instead of wrapping to a wrong or
    // negative number.
    entry.Size = folder ? 0 : qint32(std::min<qint64>(info.size(), std::numeric_limits<qint32>::max()));
    entry.Date = written.toString(QStringLiteral("yyyy.MM.dd"));
    entry.Time = written.toString(QStringLiteral("HH:mm"));
    entry.Kind = folder ? QStringLiteral("D") : QStringLiteral("F");
    entries.append(entry);
  }
  list = entries;
}
