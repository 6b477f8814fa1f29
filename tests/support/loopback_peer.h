#pragma once

#include "tests/support/program_start.h"
#include <QProcess>
#include <QString>
#include <QStringList>

// A python peer server on 127.0.0.1 for one test: started with its script
// and arguments, it prints the port it listens on as its first line. The
// server is killed when the object goes.
class LoopbackPeer {
 public:
  LoopbackPeer(const QString& script, const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + arguments);
    // A loaded machine (the whole suite at once) can take a while to start
    // Python and make a peer's certificates.
    m_port = readyLineOf(m_process, "a loopback peer server").toInt();
  }
  ~LoopbackPeer() {
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  // The port, or 0 when the server did not start.
  int port() const { return m_port; }

 private:
  QProcess m_process;
  int m_port = 0;
};
