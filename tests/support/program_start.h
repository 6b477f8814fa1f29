#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

// How long a test waits for a program it starts to be ready (a worker, a
// stand-in service, a serial line, a print daemon): what a machine of two
// cores needs while its other cores build and run tests. A start that does
// not come within it is a fault, and the test says what it waited for.
inline constexpr int kProgramStartMs = 120'000;

// Waits until process has started and written its first line, its sign of
// being ready, and returns that line trimmed. Empty when it did not come
// within kProgramStartMs or the program ended first, after a test failure
// naming what was waited for, for how long, and the program's error output
// (unless that goes elsewhere).
inline QByteArray readyLineOf(QProcess& process, const char* what) {
  QElapsedTimer waited;
  waited.start();
  const QDeadlineTimer deadline(kProgramStartMs);
  if (process.waitForStarted(kProgramStartMs))
    while (!process.canReadLine() && process.state() == QProcess::Running &&
           process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
    }
  if (process.canReadLine()) return process.readLine().trimmed();
  ADD_FAILURE() << "waited " << waited.elapsed() / 1000 << " s for " << what << " to be ready, in vain ("
                << (process.state() == QProcess::NotRunning ? "it ended" : "still running")
                << "): " << process.readAllStandardError().toStdString();
  return {};
}

// Waits until ready() holds, checking ten times a second, for at most
// kProgramStartMs; a failure names what was waited for when it does not.
inline bool waitForStart(const std::function<bool()>& ready, const char* what) {
  const QDeadlineTimer deadline(kProgramStartMs);
  while (!ready()) {
    if (deadline.hasExpired()) {
      ADD_FAILURE() << "waited " << kProgramStartMs / 1000 << " s for " << what << ", in vain";
      return false;
    }
    QThread::msleep(100);
  }
  return true;
}

// The environment of one of the programs a test starts, apart from the
// user's own programs in the same desktop session: home as its program
// folder (PLACEON_HOME) and a runtime folder of its own in it
// (XDG_RUNTIME_DIR, where callmark keeps its one-instance lock and socket),
// so that neither a callmark the user runs nor another test's stands in
// for it. Programs started with one home share their runtime folder, as
// programs of one user do.
inline QProcessEnvironment environmentApartFromTheUser(const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PLACEON_HOME"), home);
  const QString runtime = QDir(home).filePath(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  return environment;
}
