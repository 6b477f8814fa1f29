#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

#include <sys/stat.h>

#include <cstdio>

// A data folder reached through a share of its own for the life of the
// object (share_passthrough.py, python3-fusepy): the mount numbers its
// files itself, as an SMB client without the server's numbers does, and
// every call is slower than on the disk. goAway() cuts the share off (a
// server down, a network cut: every call fails, on files open before too)
// until comeBack(). makeReadOnly() refuses every change but the writes
// through files opened to write before, until makeWritable(): a share made
// read-only on the server, which no program's open file can hold off.
// holdReads() holds every read of a range of a file's bytes, as a server
// that never answers, until releaseReads(). hang() makes every call wait,
// as a server or network that stops answering without failing, until
// endHang(); hangAt() arms it for the first call of a kind on a file.
// Made guarded, a mount refuses and notes every call of the main thread
// of a program named by guardMainThreadOf() (the thread that shows its
// windows). mounted() is false where FUSE cannot mount (no /dev/fuse, no
// fusermount): callers skip.
class ShareMount {
 public:
  enum class Guard { Off, Ready };

  ShareMount(const QString& backing, const QString& mount, double delaySeconds = 0, Guard guard = Guard::Off)
      : m_mount(mount),
        m_awaySwitch(mount + QStringLiteral(".away")),
        m_readOnlySwitch(mount + QStringLiteral(".read-only")),
        m_holdSwitch(mount + QStringLiteral(".hold")),
        m_hangSwitch(mount + QStringLiteral(".hang")),
        m_guardSwitch(mount + QStringLiteral(".guard")) {
    QDir().mkpath(mount);
    comeBack();
    makeWritable();
    releaseReads();
    endHang();
    QFile::remove(m_guardSwitch);
    QFile::remove(m_guardSwitch + QStringLiteral(".log"));
    QStringList arguments{QStringLiteral(PLACEON_SOURCE_DIR "/tests/support/share_passthrough.py"),
                          backing,
                          mount,
                          QStringLiteral("--away-while"),
                          m_awaySwitch,
                          QStringLiteral("--read-only-while"),
                          m_readOnlySwitch,
                          QStringLiteral("--hold-reads-while"),
                          m_holdSwitch,
                          QStringLiteral("--hang-while"),
                          m_hangSwitch};
    if (guard == Guard::Ready) arguments << QStringLiteral("--guard-main-thread-while") << m_guardSwitch;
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
    makeWritable();
    releaseReads();
    endHang();
    if (m_mounted) QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_mount});
    if (!m_process.waitForFinished(10'000)) m_process.kill();
    m_process.waitForFinished();
  }
  ShareMount(const ShareMount&) = delete;
  ShareMount& operator=(const ShareMount&) = delete;

  bool mounted() const { return m_mounted; }

  void goAway() { setSwitch(m_awaySwitch); }
  void comeBack() { QFile::remove(m_awaySwitch); }

  void makeReadOnly() { setSwitch(m_readOnlySwitch); }
  void makeWritable() { QFile::remove(m_readOnlySwitch); }

  // Reads of file name (a name in the share's root, any letter case) that
  // touch its bytes from from up to to wait until releaseReads().
  void holdReads(const QString& name, qint64 from, qint64 to) {
    setSwitch(m_holdSwitch, QStringLiteral("%1 %2 %3").arg(name).arg(from).arg(to).toUtf8());
  }
  void releaseReads() {
    QFile::remove(m_holdSwitch);
    QFile::remove(m_holdSwitch + QStringLiteral(".held"));
  }
  // Whether a read has waited on the hold since holdReads().
  bool heldARead() const { return QFile::exists(m_holdSwitch + QStringLiteral(".held")); }

  // Every call waits from now until endHang().
  void hang() { setSwitch(m_hangSwitch); }
  // The first call op ("read", "write", "fsync", "open", ...) on file name
  // (in the share's root, any letter case) and every call after it wait
  // until endHang(); hung() tells once it has come.
  void hangAt(const QString& op, const QString& name) {
    QFile::remove(m_hangSwitch + QStringLiteral(".hung"));
    setSwitch(m_hangSwitch, (op + u' ' + name).toUtf8());
  }
  bool hung() const { return QFile::exists(m_hangSwitch + QStringLiteral(".hung")); }
  void endHang() {
    QFile::remove(m_hangSwitch);
    QFile::remove(m_hangSwitch + QStringLiteral(".hung"));
  }

  // On a mount made with Guard::Ready: every call the main thread of a
  // process named program (its command name, at most 15 characters) makes
  // is refused and noted, from now on.
  void guardMainThreadOf(const QString& program) { setSwitch(m_guardSwitch, program.toUtf8()); }
  void forgetGuardedCalls() { QFile::remove(m_guardSwitch + QStringLiteral(".log")); }
  // The calls refused, "OP PATH" each.
  QStringList guardedCalls() const {
    QFile log(m_guardSwitch + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

 private:
  // Mounted once the folder stands on another device than its parent.
  bool isMountPoint() const {
    struct stat folder {}, parent {};
    return ::stat(QFile::encodeName(m_mount).constData(), &folder) == 0 &&
           ::stat(QFile::encodeName(m_mount + QStringLiteral("/..")).constData(), &parent) == 0 &&
           folder.st_dev != parent.st_dev;
  }

  // Written under another name and renamed, so the share never reads half
  // of what it holds.
  static void setSwitch(const QString& path, const QByteArray& content = {}) {
    const QString fresh = path + QStringLiteral(".new");
    QFile file(fresh);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData());
  }

  QString m_mount;
  QString m_awaySwitch;      // the share is gone while this file exists
  QString m_readOnlySwitch;  // the share is read-only while this file exists
  QString m_holdSwitch;      // names the bytes held while it exists
  QString m_hangSwitch;      // every call waits while it exists empty; armed while it names a call
  QString m_guardSwitch;     // names the program whose main thread is refused
  QProcess m_process;
  bool m_mounted = false;
};
