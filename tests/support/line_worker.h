#pragma once

#include "tests/support/program_start.h"
#include "tests/support/run_program.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A child program a test drives a line at a time: a worker that holds a
// table, writes rows or stands for another PC. Its error output goes to the
// test's. Every wait on it is bounded by kProgramStartMs, what a loaded
// two-core machine needs; a worker that does not start, take a line or
// answer within it is a test failure naming the command line and what was
// waited for.
class LineWorker {
 public:
  LineWorker(const QString& program, const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(kProgramStartMs))
      ADD_FAILURE() << commandLineOf(m_process) << " did not start: " << m_process.errorString().toStdString();
  }
  // Ends the worker by closing its input, as a parent that goes away would.
  ~LineWorker() { finish(); }
  LineWorker(const LineWorker&) = delete;
  LineWorker& operator=(const LineWorker&) = delete;

  // Delivered at once: a worker sent a line goes on with it while the test
  // waits on another.
  void send(const QString& line) {
    m_process.write((line + u'\n').toUtf8());
    QElapsedTimer waited;
    waited.start();
    while (m_process.bytesToWrite() > 0)
      if (!m_process.waitForBytesWritten(kProgramStartMs)) {
        failed("to take the line \"" + line.toStdString() + '"', waited);
        return;
      }
  }

  // The next line the worker answers, without its line end; empty, after a
  // test failure, when it fell silent or ended.
  QString nextLine() {
    QElapsedTimer waited;
    waited.start();
    const QDeadlineTimer deadline(kProgramStartMs);
    while (!m_process.canReadLine())
      if (deadline.hasExpired() || !m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
        failed("to answer a line", waited);
        return {};
      }
    return lineOf(m_process.readLine());
  }

  QString ask(const QString& line) {
    send(line);
    return nextLine();
  }

  // The next line when the worker has answered one, else at once empty.
  QString lineIfAny() {
    if (!m_process.canReadLine()) m_process.waitForReadyRead(0);
    return m_process.canReadLine() ? lineOf(m_process.readLine()) : QString();
  }

  // Kills the worker with SIGKILL and returns the whole lines it had
  // written that were not read yet.
  QStringList kill() {
    m_process.kill();
    m_process.waitForFinished(kProgramStartMs);
    QStringList lines = QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n');
    lines.removeLast();  // the part after the last line end: empty or cut short
    for (QString& line : lines)
      if (line.endsWith(u'\r')) line.chop(1);
    return lines;
  }

  // Closes the worker's input, which ends it, and waits for it to end;
  // one that does not is killed after a test failure.
  void finish() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    QElapsedTimer waited;
    waited.start();
    if (m_process.waitForFinished(kProgramStartMs)) return;
    failed("to end once its input closed", waited);
    m_process.kill();
    m_process.waitForFinished(kProgramStartMs);
  }

 private:
  static QString lineOf(const QByteArray& bytes) {
    QString line = QString::fromUtf8(bytes);
    if (line.endsWith(u'\n')) line.chop(1);
    if (line.endsWith(u'\r')) line.chop(1);
    return line;
  }

  void failed(const std::string& what, const QElapsedTimer& waited) {
    ADD_FAILURE() << "waited " << waited.elapsed() / 1000 << " s for " << commandLineOf(m_process) << ' ' << what
                  << ", in vain (" << (m_process.state() == QProcess::NotRunning ? "it ended" : "still running") << ')';
  }

  QProcess m_process;
};
