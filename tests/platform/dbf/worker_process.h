#pragma once

// One dbf_worker process on a table, driven a line at a time, for the tests
// of several processes on one table.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

class WorkerProcess {
 public:
  // Generous, for a loaded two-core machine; a healthy run answers in
  // milliseconds.
  static constexpr int kAnswerTimeoutMs = 60'000;

  explicit WorkerProcess(const QString& tablePath) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(DBF_WORKER_PATH), {tablePath});
    EXPECT_TRUE(m_process.waitForStarted(kAnswerTimeoutMs)) << DBF_WORKER_PATH;
  }
  // Ends the worker by closing its input, as a parent that goes away would.
  ~WorkerProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kAnswerTimeoutMs)) kill();
  }
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // Delivered at once: a worker sent a command goes on with it while the
  // test waits on another.
  void send(const QString& command) {
    m_process.write((command + QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(m_process.waitForBytesWritten(kAnswerTimeoutMs));
  }
  // The next line the worker answers, without its line end; empty when it
  // fell silent or ended.
  QString nextLine() {
    while (!m_process.canReadLine()) {
      if (!m_process.waitForReadyRead(kAnswerTimeoutMs)) return {};
    }
    return QString::fromUtf8(m_process.readLine()).chopped(1);
  }
  QString ask(const QString& command) {
    send(command);
    return nextLine();
  }
  // The next line when the worker has answered one, else at once empty.
  QString lineIfAny() {
    if (!m_process.canReadLine()) m_process.waitForReadyRead(0);
    return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).chopped(1) : QString();
  }
  // Kills the worker with SIGKILL and returns the whole lines it had
  // written that were not read yet.
  QStringList kill() {
    m_process.kill();
    m_process.waitForFinished(kAnswerTimeoutMs);
    QStringList lines = QString::fromUtf8(m_process.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeLast();  // the part after the last line end: empty or cut short
    return lines;
  }

 private:
  QProcess m_process;
};
