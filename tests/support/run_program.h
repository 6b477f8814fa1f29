#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

// Running the tools that check our files from outside (unzip, pdftotext,
// python) and the peers that read and write them.

// How long a test waits for a program it runs to do its work (a python
// writing an archive of 100,001 entries, a peer dumping a table, 7z): what
// a machine of two cores needs while its other cores build and run tests.
// A program not done within it is a fault, and the test says which.
inline constexpr int kProgramRunMs = 300'000;

// The command line process runs, cut short for a message.
inline std::string commandLineOf(const QProcess& process) {
  const QString line = (QStringList{process.program()} + process.arguments()).join(u' ');
  return (line.size() > 200 ? line.left(200) + QStringLiteral("...") : line).toStdString();
}

// Waits until process has ended (normally or not), for at most
// kProgramRunMs. When it did not start or did not end in time (it is
// killed then), false after a test failure naming the command line, how
// long it waited and the program's error output (unless merged into its
// output, which stays for the caller).
inline bool finishedProgram(QProcess& process) {
  QElapsedTimer waited;
  waited.start();
  if (process.waitForFinished(kProgramRunMs)) return true;
  const bool running = process.state() != QProcess::NotRunning;
  if (running) {
    process.kill();
    process.waitForFinished();
  }
  ADD_FAILURE() << "waited " << waited.elapsed() / 1000 << " s for " << commandLineOf(process) << ", in vain ("
                << (running ? "still running, killed" : process.errorString().toStdString())
                << "): " << process.readAllStandardError().toStdString();
  return false;
}

// Runs program to its end: its exit code (-1 when it crashed or did not
// finish, the latter a test failure) and its output and errors together.
inline std::pair<int, QString> runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool finished = finishedProgram(process);
  const QString output = QString::fromUtf8(process.readAll());
  return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, output};
}

// Runs program, expecting it to succeed: its standard output.
inline QString programOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (finishedProgram(process)) {
    EXPECT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << commandLineOf(process) << ": " << process.readAllStandardError().toStdString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}
