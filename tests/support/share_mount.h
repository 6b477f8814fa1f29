#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <sys/stat.h>

// A data folder reached through a share of its own for the life of the
// object (share_passthrough.py, python3-fusepy): the mount numbers its
// files itself, as an SMB client without the server's numbers does, and
// every call is slower than on the disk. goAway() cuts the share off (a
// server down, a network cut: every call fails, on files open before too)
// until comeBack(). mounted() is false where FUSE cannot mount (no
// /dev/fuse, no fusermount): callers skip.
class ShareMount {
 public:
  ShareMount(const QString& backing, const QString& mount, double delaySeconds = 0)
      : m_mount(mount), m_awaySwitch(mount + QStringLiteral(".away")) {
    QDir().mkpath(mount);
    QFile::remove(m_awaySwitch);
    QStringList arguments{QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/share_passthrough.py"), backing, mount,
                          QStringLiteral("--away-while"), m_awaySwitch};
    if (delaySeconds > 0) arguments << QStringLiteral("--delay") << QString::number(delaySeconds);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QElapsedTimer waited;
    waited.start();
    while (m_process.state() != QProcess::NotRunning && waited.elapsed() < 10'000) {
      if (isMountPoint()) {
        m_mounted = true;
        return;
      }
      QThread::msleep(50);
    }
  }
  ~ShareMount() {
    comeBack();
    if (m_mounted) QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mount});
    if (!m_process.waitForFinished(10'000)) m_process.kill();
    m_process.waitForFinished();
  }
  ShareMount(const ShareMount&) = delete;
  ShareMount& operator=(const ShareMount&) = delete;

  bool mounted() const { return m_mounted; }

  void goAway() {
    QFile away(m_awaySwitch);
    away.open(QIODevice::WriteOnly);
  }
  void comeBack() { QFile::remove(m_awaySwitch); }

 private:
  // Mounted once the folder stands on another device than its parent.
  bool isMountPoint() const {
    struct stat folder {}, parent {};
    return ::stat(QFile::encodeName(m_mount).constData(), &folder) == 0 &&
           ::stat(QFile::encodeName(m_mount + QStringLiteral("/..")).constData(), &parent) == 0 &&
           folder.st_dev != parent.st_dev;
  }

  QString m_mount;
  QString m_awaySwitch;  // the share is gone while this file exists
  QProcess m_process;
  bool m_mounted = false;
};
