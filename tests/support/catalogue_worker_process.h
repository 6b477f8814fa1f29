#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A child process (catalogue_worker) that holds a table or writes audit
// rows; see catalogue_worker.cpp.
class CatalogueWorker {
 public:
  explicit CatalogueWorker(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(CATALOGUE_WORKER_PATH), arguments);
    EXPECT_TRUE(m_process.waitForStarted(kTimeoutMs));
  }
  ~CatalogueWorker() { finish(); }
  CatalogueWorker(const CatalogueWorker&) = delete;
  CatalogueWorker& operator=(const CatalogueWorker&) = delete;

  // The worker's next line, without its end; empty when it fell silent.
  QString nextLine() {
    while (!m_process.canReadLine())
      if (!m_process.waitForReadyRead(kTimeoutMs)) return {};
    return QString::fromUtf8(m_process.readLine()).trimmed();
  }

  void send(const QByteArray& line) {
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(kTimeoutMs);
  }

  // Closes the worker's input, which ends it, and waits for it.
  void finish() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kTimeoutMs)) m_process.kill();
  }

 private:
  static constexpr int kTimeoutMs = 60'000;
  QProcess m_process;
};
