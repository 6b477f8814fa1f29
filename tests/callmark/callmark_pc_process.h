#pragma once

#include "tests/support/program_start.h"
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One callmark process of its own (peers/callmark_pc.cpp) with its program
// folder at home, driven line by line. Live, it runs on its own between
// commands (its timers and receivers work); otherwise it polls when told.
// options go to its command line (--lock-timeout MS), stopAt to
// PLACEON_STOP_AT. Its windows are shown nowhere, or, onDisplay, on the
// test's display, beside the windows of the test's own process.
class CallmarkPc {
 public:
  explicit CallmarkPc(const QString& home, bool live = false, const QStringList& options = {},
                      const QString& stopAt = {}, bool onDisplay = false) {
    QProcessEnvironment environment = environmentApartFromTheUser(home);
    if (!onDisplay) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!stopAt.isEmpty()) environment.insert(QStringLiteral("PLACEON_STOP_AT"), stopAt);
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(CALLMARK_PC), (live ? QStringList{QStringLiteral("--live")} : QStringList{}) + options);
  }
  ~CallmarkPc() {
    if (m_process.state() == QProcess::NotRunning) return;
    send("quit");
    if (!m_process.waitForFinished(5000)) kill();
  }
  CallmarkPc(const CallmarkPc&) = delete;
  CallmarkPc& operator=(const CallmarkPc&) = delete;

  // Ends the process at once, as a crash or a power cut would.
  void kill() {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  qint64 processId() const { return m_process.processId(); }
  // Whether the process ended (a stop point reached) within ms.
  bool ended(int ms) {
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
  }

  void send(const QByteArray& command) {
    m_process.write(command);
    m_process.write("\n");
  }
  // The lines before the next "ok" (or "ready"), each waited for up to ms;
  // a box shown fails the test.
  QStringList answer(int ms = kProgramStartMs) {
    QStringList lines;
    while (true) {
      // Its first answer is its start ("ready").
      if (!m_process.canReadLine() && !m_process.waitForReadyRead(ms)) {
        ADD_FAILURE() << "no answer from the callmark process within " << ms / 1000 << " s ("
                      << int(m_process.state()) << ", exit " << m_process.exitCode() << "): "
                      << m_process.readAllStandardError().toStdString();
        return lines;
      }
      const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
      if (line == u"ok" || line == u"ready") return lines;
      EXPECT_FALSE(line.startsWith(u"box ")) << line.toStdString();
      if (!line.startsWith(u"box ")) lines << line;
    }
  }
  QStringList run(const QByteArray& command) {
    send(command);
    return answer();
  }
  // The first line of a command's answer.
  QString ask(const QByteArray& command) { return run(command).value(0); }

 private:
  QProcess m_process;
};
