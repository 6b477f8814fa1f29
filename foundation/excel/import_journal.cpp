/*
 * Keeps a UTF-8 text file that grows line by line and is read back when a batch goes on.
 * journalStartMark() builds on open() and add() to hold a number in the first line.
 */
#include "foundation/excel/import_journal.h"

#include "platform/failure.h"

using namespace Qt::StringLiterals;

QStringList ImportJournal::open(const QString& journalFile, bool goingOn) {
  m_file.close();
  m_file.setFileName(journalFile);
  QStringList lines;
  if (goingOn && m_file.open(QIODevice::ReadOnly)) {
    lines = QString::fromUtf8(m_file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    m_file.close();
  }
  // Append keeps the lines just read; WriteOnly by itself would empty the file.
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
    throw Failure(Failure::Kind::IoError, u"가져오기 기록 파일을 만들 수 없습니다: "_s + journalFile);
  return lines;
}

void ImportJournal::add(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  if (m_file.write(bytes) != bytes.size() || !m_file.flush())
    throw Failure(Failure::Kind::IoError, u"가져오기 기록 파일에 쓸 수 없습니다: "_s + m_file.fileName());
}

qint64 journalStartMark(ImportJournal& journal, const QString& journalFile, bool goingOn, qint64 now,
                        QStringList* rest) {
  const QStringList kept = journal.open(journalFile, goingOn);
  bool read = false;
  // With no lines, value(0) is an empty string, which leaves read false and leads to now.
  const qint64 mark = kept.value(0).toLongLong(&read);
  if (rest) *rest = kept.mid(1);
  if (read) return mark;
  journal.add(QString::number(now));
  return now;
}
