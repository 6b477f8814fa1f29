/*
 * Settles where this PC keeps its document copies, what each copy is called, and how it gets
 * there. The folder setting is read from the INI file at each call, so nothing is cached here.
 * attachDocument ties the naming helpers together: it builds the prefixed name, makes the folder,
 * settles a clash with a file already there, checks the final name and only then copies. Callers
 * have to store the name it returns, since that can differ from the one first built.
 */
#include "companies/attachments/document_files.h"

#include "platform/failure.h"
#include "platform/fs/path_case.h"
#include "platform/fs/record_file.h"
#include "platform/ini/ini_file.h"
#include "foundation/settings/settings.h"
#include "platform/text/cp949.h"
#include "platform/text/unencodable_character.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kDocumentFilesSection = QStringLiteral("SLDOC");
const QString kPathKey = QStringLiteral("PATH");
const QString kDocRun = QStringLiteral("DOCRUN");

QString documentFilesShown(const QString& path) { return QDir::toNativeSeparators(path); }

QString documentFilesSettingsFile() {
  const QString folder = perPcSettingsFolder();
  QDir().mkpath(folder);  // a folder that cannot be made fails the read or write below
  return folder + QStringLiteral("/SLDOC.INI");
}

bool isFolderSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Both leading separators must be the same character, so a mixed start such as "/\" does not count
// as a network path.
bool isNetworkPath(const QString& path) { return path.size() >= 2 && isFolderSeparator(path[0]) && path[1] == path[0]; }

void makeFolder(const QString& folder) {
  if (!QDir(folder).exists() && !QDir().mkpath(folder))
    throw Failure(Failure::Kind::IoError, QStringLiteral("문서 폴더를 만들 수 없습니다: %1").arg(documentFilesShown(folder)));
}

// Writes source over target only once the whole copy stands beside it,
// streamed; target is never written through a link.
void copyReplacing(const QString& source, const QString& target) {
  QFile in(source);
  // The source is opened before the target is touched, so an unreadable source leaves the old copy
  // in place.
  if (!in.open(QIODevice::ReadOnly))
    throw Failure(Failure::Kind::IoError, QStringLiteral("문서파일을 복사할 수 없습니다\r%1\r→ %2\r(%3)")
                                              .arg(documentFilesShown(source), documentFilesShown(target), in.errorString()));
  fs::writeRecordFile(target, in);
}

}  // namespace

QString documentFolder(const QString& dataFolder) {
  // The default "_" lets a missing key take the same branch as a stored "_". Only the DOCRUN
  // fallback goes through resolveCase; a stored folder is returned as written.
  const QString stored = ini::readValue(documentFilesSettingsFile(), kDocumentFilesSection, kPathKey, QStringLiteral("_")).trimmed();
  if (stored.isEmpty() || stored == u"_") return fs::resolveCase(dataFolder + u'/' + kDocRun);
  return stored;
}

QString proposedDocumentFolder(const QString& dataFolder) {
  // For "\\srv\data\office" the separator is "\", rest is "srv\data\office" and end stops at 3,
  // which gives "\\srv\DOCRUN".
  if (isNetworkPath(dataFolder)) {
    const QChar separator = dataFolder[0];
    const QString rest = dataFolder.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && !isFolderSeparator(rest[end])) ++end;
    return QString(2, separator) + rest.left(end) + separator + kDocRun;
  }
  // The first three characters are the drive with its separator: "D:\Data\Office" gives
  // "D:\DOCRUN".
  if (dataFolder.size() >= 2 && dataFolder[1] == u':') return dataFolder.left(3) + kDocRun;
  // A folder without a drive: the folder that holds the data folder stands
  // for the drive, as it does for a data folder at a drive's top.
  QString parent = QFileInfo(QDir::cleanPath(dataFolder)).path();
  // The root already ends in a slash: "/data" has the parent "/" and gives "/DOCRUN", while
  // "/srv/data" has "/srv" and needs one added.
  if (!parent.endsWith(u'/')) parent += u'/';
  return parent + kDocRun;
}

QString documentFolderSetting(const QString& proposal) {
  return ini::readValue(documentFilesSettingsFile(), kDocumentFilesSection, kPathKey, proposal).trimmed();
}

void setDocumentFolderSetting(const QString& folder) { ini::writeValue(documentFilesSettingsFile(), kDocumentFilesSection, kPathKey, folder); }

QString documentPrefix(const QString& ownerName) {
  QString cleaned = ownerName;
  // Blanks inside the name go too, so "A: B" becomes "AB" and the prefix "AB_".
  cleaned.removeIf([](QChar c) { return c.isSpace() || QStringView(u"\\/:*?\"<>|").contains(c); });
  return cleaned.isEmpty() ? QString() : cleaned + u'_';
}

QString documentCopyName(const QString& prefix, const QString& fileName) {
  if (prefix.isEmpty()) return fileName;
  QString rest = fileName;
  // With the prefix "AB_", both "cv.pdf" and "ab_cv.pdf" end up as "AB_cv.pdf".
  rest.remove(prefix, Qt::CaseInsensitive);
  return prefix + rest;
}

QString freeDocumentName(const QString& folder, const QString& name) {
  const auto taken = [&](const QString& candidate) {
    const QFileInfo there(fs::resolveCase(folder + u'/' + candidate));
    return there.exists() || there.isSymLink();  // a dangling link takes its name as well
  };
  if (!taken(name)) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  // The number goes before the last dot only, so "a.tar.gz" becomes "a.tar(2).gz". A dot in first
  // place does not start an extension: ".profile" becomes ".profile(2)".
  const qsizetype stemEnd = dot > 0 ? dot : name.size();
  for (int number = 2;; ++number) {
    const QString candidate = name.left(stemEnd) + QStringLiteral("(%1)").arg(number) + name.mid(stemEnd);
    if (!taken(candidate)) return candidate;
  }
}

QString documentNameProblem(const QString& name) {
  const QString trimmed = name.trimmed();
  // Without the test for empty text, zero dots would equal zero length and a blank name would be
  // refused as dots. A blank name therefore passes this method, and documentExists tests for it
  // separately.
  const bool onlyDots = !trimmed.isEmpty() && trimmed.count(u'.') == trimmed.size();
  if (onlyDots || trimmed.contains(u'/') || trimmed.contains(u'\\'))
    return QStringLiteral("파일명에는 폴더를 지정할 수 없습니다: %1").arg(trimmed);
  if (const QString bad = cp949::firstUnencodableCharacter(trimmed); !bad.isEmpty())
    return QStringLiteral("파일명에 저장할 수 없는 문자(%1)가 있습니다: %2").arg(bad, trimmed);
  // The width is counted in bytes, not characters: a Hangul syllable takes two in CP949, so 50 of
  // them just fit and 51 do not.
  if (cp949::byteWidth(trimmed) > kDocumentNameWidth)
    return QStringLiteral("파일명이 너무 깁니다 (%1바이트까지): %2").arg(kDocumentNameWidth).arg(trimmed);
  return {};
}

QString documentPath(const QString& folder, const QString& name) {
  return fs::resolveCase(folder + u'/' + name.trimmed());
}

bool documentExists(const QString& folder, const QString& name) {
  // The order matters: the name is checked first, so a refused one never becomes a path.
  return !name.trimmed().isEmpty() && documentNameProblem(name).isEmpty() &&
         fs::isRegularFile(documentPath(folder, name));
}

QString attachDocument(const QString& source, const QString& folder, const QString& prefix,
                       const QString& slotFileName) {
  const QFileInfo sourceInfo(source);
  // A folder given as the source is refused here in the same way as a missing file.
  if (!sourceInfo.isFile())
    throw Failure(Failure::Kind::NotFound, QStringLiteral("첨부할 파일이 없습니다: %1").arg(documentFilesShown(source)));
  QString name = documentCopyName(prefix, sourceInfo.fileName());
  makeFolder(folder);
  const QFileInfo existing(documentPath(folder, name));
  // A link is tested for as well because exists() is false for a dangling one. When this slot
  // already names the file found, its spelling on disk is kept and the file is replaced. Otherwise
  // a second "cv.pdf" of prefix "AB_" is stored as "AB_cv(2).pdf".
  if (existing.exists() || existing.isSymLink()) {
    // Canonical paths also match when the source was reached through a link or another spelling;
    // copying would then read and replace the same file.
    if (sourceInfo.canonicalFilePath() == existing.canonicalFilePath()) return existing.fileName();
    // The file stays another record's (or another slot's) unless this slot names it.
    name = fs::sameNameIgnoringCase(slotFileName.trimmed(), existing.fileName()) ? existing.fileName()
                                                                                 : freeDocumentName(folder, name);
  }
  // The check waits for the final name because a number lengthens it: a name of 98 bytes passes,
  // but with "(2)" it has 101 and is refused. The folder may already have been created by then.
  if (const QString problem = documentNameProblem(name); !problem.isEmpty())
    throw Failure(Failure::Kind::InvalidArgument, problem);
  copyReplacing(source, documentPath(folder, name));
  return name;
}
