#include "callmark/start/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

namespace {

Q_LOGGING_CATEGORY(instanceLog, "callmark.instance", QtWarningMsg)

const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// The running one's answer, sent from its event loop: it is alive.
const QByteArray kRaised = QByteArrayLiteral("raised\n");

}  // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& userName, QObject* parent)
    : QObject(parent),
      m_runtimeFolder(runtimeFolder),
      m_userName(userName),
      m_lock(runtimeFolder + QStringLiteral("/callmark.lock")) {
  // The lock is held for the whole run: it is never stale while its process
  // lives, however old it is.
  m_lock.setStaleLockTime(0);
  connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
}

QString SingleInstance::defaultRuntimeFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/runtime-") + currentUserName() : folder;
}

QString SingleInstance::currentUserName() {
  for (const char* variable : {"USER", "USERNAME", "LOGNAME"})
    if (const QString name = qEnvironmentVariable(variable); !name.isEmpty()) return name;
  return QDir::home().dirName();
}

QString SingleInstance::serverName() const {
  QString name = QStringLiteral("callmark-") + m_userName;
  for (QChar& c : name)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.') c = u'_';
#ifdef Q_OS_WIN
  return name;  // a named pipe of the session
#else
  return m_runtimeFolder + u'/' + name;
#endif
}

bool SingleInstance::claim() {
  QDir().mkpath(m_runtimeFolder);
  if (!m_lock.tryLock(0)) {
    if (m_lock.error() == QLockFile::LockFailedError) return false;
    qCWarning(instanceLog) << "no lock can be kept in" << m_runtimeFolder << "; running without one";
    return true;
  }
  // A socket left by a start that died would keep the server from listening.
  QLocalServer::removeServer(serverName());
  m_server.setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server.listen(serverName()))
    qCWarning(instanceLog) << "later starts cannot reach this one:" << m_server.errorString();
  return true;
}

bool SingleInstance::askRunningToRaise(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  do {
    socket.connectToServer(serverName());
    if (socket.waitForConnected(int(deadline.remainingTime()))) {
      socket.write(kRaiseRequest);
      while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
      }
      const bool answered = socket.canReadLine() && socket.readLine() == kRaised;
      socket.disconnectFromServer();
      return answered;
    }
    QThread::msleep(20);  // the running one may not be listening yet
  } while (!deadline.hasExpired());
  return false;
}

void SingleInstance::readRequest() {
  while (QLocalSocket* socket = m_server.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto readLines = [this, socket] {
      while (socket->canReadLine()) {
        if (socket->readLine() != kRaiseRequest) continue;
        qCInfo(instanceLog) << "a later start asked for the strip";
        emit raiseRequested();
        socket->write(kRaised);
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, readLines);
    readLines();  // what came before the connection was taken
  }
}

bool SingleInstance::raiseRunningOrTakeOver(const std::function<void()>& waiting, int answerMs) {
  if (askRunningToRaise(answerMs)) return true;
  qCWarning(instanceLog) << "the running callmark does not answer; this start waits to take its place";
  if (waiting) waiting();
  constexpr int kAskAgainMs = 1'000;
  // The lock frees when the running one ends, however late; it may also
  // come back to itself and answer.
  while (!claim()) {
    if (askRunningToRaise(kAskAgainMs)) return true;
  }
  qCWarning(instanceLog) << "the callmark that did not answer has ended; this start runs in its place";
  return false;
}
