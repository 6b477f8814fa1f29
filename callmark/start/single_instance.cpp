#include "callmark/start/single_instance.h"

#include "foundation/settings/program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <utility>

#ifndef Q_OS_WIN
#include <signal.h>
#endif

namespace {

Q_LOGGING_CATEGORY(instanceLog, "callmark.instance", QtWarningMsg)

// A later start tells where it starts ("from DISPLAY<tab>FOLDER"), then
// asks; a running one of an earlier version passes over the first line.
const QByteArray kFrom = QByteArrayLiteral("from ");
const QByteArray kRaiseRequest = QByteArrayLiteral("raise\n");
// The running one's answers, sent from its event loop: it is alive, and it
// brought its strip back, or it runs elsewhere ("elsewhere DISPLAY<tab>FOLDER").
const QByteArray kRaised = QByteArrayLiteral("raised\n");
const QByteArray kElsewhereAnswer = QByteArrayLiteral("elsewhere ");

QByteArray placeLine(const QByteArray& word, const StartPlace& place) {
  return word + place.display.toUtf8() + '\t' + place.programFolder.toUtf8() + '\n';
}

StartPlace placeOf(const QByteArray& line, const QByteArray& word) {
  QByteArray place = line.mid(word.size());
  if (place.endsWith('\n')) place.chop(1);
  // The display may be empty: the line is split as it stands.
  const QList<QByteArray> parts = place.split('\t');
  return {QString::fromUtf8(parts.value(0)), QString::fromUtf8(parts.value(1))};
}

// Ends process pid when it is this program and a signal stopped it (not
// running, nor waiting in the kernel, where a stalled share may hold it):
// whether it did. Where that cannot be told, false.
bool endIfStopped(qint64 pid) {
#ifdef Q_OS_WIN
  Q_UNUSED(pid);
  return false;
#else
  // A number the lock kept may have gone to another program since.
  if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != QCoreApplication::applicationFilePath())
    return false;
  // The state is the field after the command's closing parenthesis.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype end = line.lastIndexOf(')');
  return end >= 0 && line.mid(end + 2, 1) == "T" && ::kill(pid_t(pid), SIGKILL) == 0;
#endif
}

}  // namespace

StartPlace StartPlace::here() {
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
  // ":0" and ":0.0" are one display: its screen number is left out.
  static const QRegularExpression screen(QStringLiteral(R"((:\d+)\.\d+$)"));
  display.replace(screen, QStringLiteral("\\1"));
  return {display, QDir::cleanPath(::programFolder())};
}

QString runsElsewhereMessage(const StartPlace& running) {
  return QStringLiteral("발신자표시(CID)가 이 사용자로 이미 다른 화면(%1)에서 실행 중입니다.\r프로그램 폴더: %2\r"
                        "발신자표시는 한 사용자에 하나만 실행됩니다. 그 화면에서 사용하거나, 그곳에서 종료한 뒤 다시 시작하십시오.")
      .arg(running.display.isEmpty() ? QStringLiteral("-") : running.display, running.programFolder);
}

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& userName, StartPlace place,
                               QObject* parent)
    : QObject(parent),
      m_runtimeFolder(runtimeFolder),
      m_userName(userName),
      m_place(std::move(place)),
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

SingleInstance::Answer SingleInstance::askRunning(int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  do {
    socket.connectToServer(serverName());
    if (socket.waitForConnected(int(deadline.remainingTime()))) {
      socket.write(placeLine(kFrom, m_place) + kRaiseRequest);
      while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
      }
      const QByteArray answer = socket.canReadLine() ? socket.readLine() : QByteArray();
      socket.disconnectFromServer();
      if (answer == kRaised) return Answer::Raised;
      if (!answer.startsWith(kElsewhereAnswer)) return Answer::None;
      m_runningAt = placeOf(answer, kElsewhereAnswer);
      return Answer::Elsewhere;
    }
    QThread::msleep(20);  // the running one may not be listening yet
  } while (!deadline.hasExpired());
  return Answer::None;
}

void SingleInstance::readRequest() {
  while (QLocalSocket* socket = m_server.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A start that does not say where it is (an earlier version) is taken
    // as one on this display.
    auto asker = std::make_shared<StartPlace>(m_place);
    const auto readLines = [this, socket, asker] {
      while (socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        if (line.startsWith(kFrom)) *asker = placeOf(line, kFrom);
        if (line != kRaiseRequest) continue;
        if (asker->display != m_place.display) {
          // The strip stays as it is: on this display the user works in
          // another program, which keeps the keyboard.
          qCInfo(instanceLog) << "a later start on display" << asker->display << "was told this one runs on"
                              << m_place.display;
          socket->write(placeLine(kElsewhereAnswer, m_place));
          continue;
        }
        qCInfo(instanceLog) << "a later start asked for the strip";
        emit raiseRequested();
        socket->write(kRaised);
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, readLines);
    readLines();  // what came before the connection was taken
  }
}

SingleInstance::Answer SingleInstance::raiseRunningOrTakeOver(const std::function<void()>& waiting, int answerMs) {
  if (const Answer answer = askRunning(answerMs); answer != Answer::None) {
    if (answer == Answer::Elsewhere)
      qCWarning(instanceLog) << "callmark runs already for this user on display" << m_runningAt.display
                             << "from" << m_runningAt.programFolder << "; this start says so and ends";
    return answer;
  }
  qint64 holder = 0;
  if (m_lock.getLockInfo(&holder, nullptr, nullptr) && holder > 0 && holder != QCoreApplication::applicationPid() &&
      endIfStopped(holder)) {
    // Stopped, it would hold the lock and the ports for good.
    qCWarning(instanceLog) << "the running callmark" << holder << "is stopped; this start ended it to take its place";
    m_endedStopped = holder;
  } else {
    qCWarning(instanceLog) << "the running callmark does not answer; this start waits to take its place";
  }
  if (waiting) waiting();
  constexpr int kAskAgainMs = 1'000;
  // The lock frees when the running one ends, however late; it may also
  // come back to itself and answer.
  while (!claim()) {
    if (const Answer answer = askRunning(kAskAgainMs); answer != Answer::None) return answer;
  }
  qCWarning(instanceLog) << "the callmark that did not answer has ended; this start runs in its place";
  return Answer::None;
}
