#pragma once

#include "tests/support/program_start.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QString>
#include <QThread>

#include <functional>
#include <utility>

// Runs the event loop until done() holds or ms pass; whether it holds.
inline bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// A serial line made of two pseudo-terminals that socat joins: the program
// opens portPath() as its serial port; the test stands at the other end,
// where the device (a caller-ID box, a receipt printer) would be, and
// writes and reads there. socat is stopped when the pair goes.
class SerialLinePair {
 public:
  // The two ends are links folder/name + "-port" and folder/name + "-box";
  // give each pair of a test run its own name.
  SerialLinePair(const QString& folder, const QString& name)
      : m_portPath(folder + u'/' + name + QStringLiteral("-port")), m_boxPath(folder + u'/' + name + QStringLiteral("-box")) {
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + m_portPath,
                                            QStringLiteral("pty,raw,echo=0,link=") + m_boxPath});
    if (!m_socat.waitForStarted(kProgramStartMs)) return;
    if (!waitForStart([this] { return QFileInfo::exists(m_portPath) && QFileInfo::exists(m_boxPath); },
                      "socat to make the serial line pair"))
      return;
    m_box.setPortName(m_boxPath);
    m_ready = m_box.open(QIODevice::ReadWrite);
  }
  ~SerialLinePair() {
    m_box.close();
    m_socat.kill();
    m_socat.waitForFinished(5000);
  }
  SerialLinePair(const SerialLinePair&) = delete;
  SerialLinePair& operator=(const SerialLinePair&) = delete;

  bool ready() const { return m_ready; }
  QString portPath() const { return m_portPath; }

  // Sends bytes from the box's end.
  void write(const QByteArray& bytes) {
    m_box.write(bytes);
    m_box.waitForBytesWritten(2000);
  }

  // What reached the box's end since the last call, after waiting until at
  // least bytes have come or two seconds passed.
  QByteArray readAtBox(qsizetype bytes) {
    waitUntil([&] {
      m_box.waitForReadyRead(20);  // also where no event loop runs
      m_read += m_box.readAll();
      return m_read.size() >= bytes;
    }, 2000);
    return std::exchange(m_read, {});
  }

 private:
  QString m_portPath;
  QString m_boxPath;
  QProcess m_socat;
  QSerialPort m_box;
  QByteArray m_read;
  bool m_ready = false;
};
