/*
 * Finds the companion program in a given folder and starts it as a separate process, with an empty
 * path from callmarkProgram() standing for "not installed".
 */
#include "shell/window/callmark_launch.h"

#include "platform/fs/path_case.h"
#include "foundation/settings/maker_contacts.h"

#include <QFileInfo>
#include <QProcess>

QString callmarkMissingMessage() {
  return QStringLiteral("발신자표시 프로그램 Callmark.EXE\"를 별도로 설치하셔야 합니다\r고객지원실 문의 ☏ ") +
         kSupportTelephone;
}

QString callmarkProgram(const QString& programDir) {
#ifdef Q_OS_WIN
  const QString name = QStringLiteral("Callmark.exe");
#else
  const QString name = QStringLiteral("callmark");
#endif
  const QString path = fs::resolveCase(programDir + u'/' + name);
  const QFileInfo info(path);
  // A folder of that name, or a file without the right to execute, counts as none, so
  // startCallmark() reports Missing for it rather than Failed.
  return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

CallmarkStart startCallmark(const QString& programDir) {
  const QString program = callmarkProgram(programDir);
  if (program.isEmpty()) return CallmarkStart::Missing;
  // Started says only that the process was launched, not how it fares afterwards.
  return QProcess::startDetached(program, {QStringLiteral("1")}) ? CallmarkStart::Started : CallmarkStart::Failed;
}
