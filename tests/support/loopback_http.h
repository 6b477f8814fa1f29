#pragma once

#include "tests/support/program_start.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

// The loopback HTTP peer (peers/http_peer.py) serving the files of a
// temporary folder on 127.0.0.1 for the length of a test; stopped by the
// destructor or by stop(). With a certificate kind ("good", "expired",
// "wrong-host") it speaks HTTPS under an authority of its own (caFile()).
class LoopbackHttp {
 public:
  explicit LoopbackHttp(const QString& certificate = {}) : m_tls(!certificate.isEmpty()) {
    QStringList arguments{QStringLiteral(HTTP_PEER), m_folder.path()};
    if (m_tls) arguments << QStringLiteral("--tls") << certificate;
    m_server.start(QStringLiteral("/usr/bin/python3"), arguments);
    m_port = readyLineOf(m_server, "the loopback HTTP peer").toInt();
    EXPECT_GT(m_port, 0);
  }
  ~LoopbackHttp() { stop(); }

  // The page at path answers body from now on.
  void serve(const QString& path, const QByteArray& body) {
    QFile file(m_folder.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(body);
  }
  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path));
  }
  QString caFile() const { return m_folder.filePath(QStringLiteral("ca.pem")); }
  // How many posts to "/slow" the peer has taken whole (and holds unanswered
  // for its 5 seconds).
  int slowPostsTaken() const {
    QFile taken(m_folder.filePath(QStringLiteral("slow.taken")));
    return taken.open(QIODevice::ReadOnly) ? int(taken.readAll().count('\n')) : 0;
  }
  void stop() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.kill();
    m_server.waitForFinished(10'000);
  }

 private:
  QTemporaryDir m_folder;
  bool m_tls;
  QProcess m_server;
  int m_port = 0;
};
