#include "shell/window/callmark_launch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

void writeProgram(const QString& path, const QByteArray& script, bool executable) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(script);
  file.close();
  if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

TEST(CallmarkLaunch, AMissingCompanionIsToldNotStarted) {
  QTemporaryDir dir;
  EXPECT_EQ(startCallmark(dir.path()), CallmarkStart::Missing);
  // A file that cannot run is not the companion either.
  writeProgram(dir.path() + QStringLiteral("/callmark"), "#!/bin/sh\n", false);
  EXPECT_EQ(startCallmark(dir.path()), CallmarkStart::Missing);
  EXPECT_TRUE(callmarkMissingMessage().startsWith(
      QStringLiteral("발신자표시 프로그램 Callmark.EXE\"를 별도로 설치하셔야 합니다\r고객지원실 문의 ☏ ")));
}

TEST(CallmarkLaunch, TheCompanionBesideTheProgramStartsWithParameterOne) {
  QTemporaryDir dir;
  const QString out = dir.path() + QStringLiteral("/args.txt");
  // Found in any letter case, as a program copied from Windows is named.
  writeProgram(dir.path() + QStringLiteral("/CallMark"),
               QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(out).toUtf8(), true);
  // The current folder is not where it is looked for.
  const QString saved = QDir::currentPath();
  QDir::setCurrent(QDir::tempPath());
  EXPECT_EQ(startCallmark(dir.path()), CallmarkStart::Started);
  QDir::setCurrent(saved);
  QElapsedTimer timer;
  timer.start();
  while (!QFile::exists(out) && timer.elapsed() < 5000) QThread::msleep(20);
  QThread::msleep(50);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("1\n"));
}

}  // namespace
