/*
 * Writes one list file at a time: Open has to come before Add or AddLine, which both end their
 * text in CRLF and pass it to write, where a closed file or a failed write throws.
 */
#include "cms/members/imports/failure_list.h"

#include "foundation/settings/program_folder.h"
#include "platform/failure.h"
#include "platform/text/cp949.h"

#include <QDir>

QString ImportFailureList::pathOf(const QString& name) { return programFolder() + QStringLiteral("DOC/") + name; }

void ImportFailureList::Open(const QString& name) {
  // Opening a QFile that is already open fails, so a list left open is closed first.
  Close();
  QDir().mkpath(programFolder() + QStringLiteral("DOC"));
  m_file.setFileName(pathOf(name));
  if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw Failure(Failure::Kind::IoError, QStringLiteral("파일을 만들 수 없습니다: ") + m_file.fileName());
}

void ImportFailureList::Close() {
  if (m_file.isOpen()) m_file.close();
}

void ImportFailureList::Add(const QString& line) { write(line + QStringLiteral("\r\n\r\n")); }

void ImportFailureList::AddLine(const QString& line) { write(line + QStringLiteral("\r\n")); }

void ImportFailureList::write(const QString& text) {
  const QByteArray bytes = cp949::encode(text);
  // The count is compared with the encoded bytes, as a Hangul character takes two in CP949.
  if (!m_file.isOpen() || m_file.write(bytes) != bytes.size() || !m_file.flush())
    throw Failure(Failure::Kind::IoError, QStringLiteral("파일에 쓸 수 없습니다: ") + m_file.fileName());
}
