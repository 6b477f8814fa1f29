#include "office/backup/restore_entry_checks.h"

#include "platform/dbf/data_file.h"
#include "platform/dbf/dbf_header.h"
#include "platform/dbf/memo_file.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

QString stagedPathOf(const QString& stagedFolder, const QString& entryName) {
  return QDir(stagedFolder).filePath(QString(entryName).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// The reason the engine gives for the table at path, or empty when its
// header passes.
QString tableHeaderProblem(const QString& path, const QString& entryName) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("읽을 수 없습니다");
  try {
    const QByteArray first = file.read(dbf::header::kHeaderSize);
    const int headerLength = dbf::header::announcedHeaderLength(first, entryName);
    QByteArray header = first + file.read(headerLength - first.size());
    dbf::header::parse(header, entryName);
  } catch (const Failure& failure) {
    return failure.text();
  }
  return {};
}

QString memoHeaderProblem(const QString& path) {
  try {
    dbf::MemoFile::open(path, dbf::DataFile::Access::ReadOnly, QString());
  } catch (const Failure&) {
    // The engine's text names the staged path; the caller names the entry.
    return QStringLiteral("메모 파일의 머리부가 이 프로그램의 것이 아닙니다");
  }
  return {};
}

}  // namespace

QString firstEntryWithControlCharacter(const QList<archive::ZipEntry>& entries) {
  for (const archive::ZipEntry& entry : entries)
    if (std::any_of(entry.name.cbegin(), entry.name.cend(), isControl)) return entry.name;
  return {};
}

QString printableEntryName(const QString& name) {
  QString shown;
  for (const QChar c : name)
    shown += isControl(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
  return shown;
}

TableFileRefusal firstFailingTableFile(const QList<archive::ZipEntry>& taken, const QString& stagedFolder) {
  for (const archive::ZipEntry& entry : taken) {
    const QString path = stagedPathOf(stagedFolder, entry.name);
    QString problem;
    if (entry.name.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive))
      problem = tableHeaderProblem(path, entry.name);
    else if (entry.name.endsWith(QStringLiteral(".SMT"), Qt::CaseInsensitive))
      problem = memoHeaderProblem(path);
    if (!problem.isEmpty()) return {entry.name, problem};
  }
  return {};
}
