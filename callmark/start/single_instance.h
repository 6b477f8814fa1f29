#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>

// One caller-ID companion per user session. The first start takes a lock
// file in the user's runtime folder, held until the process ends (a lock
// left by a process that died is taken over), and listens on a local
// socket named for the user; a later start finds the lock taken, asks the
// running one through the socket to bring its strip back, and ends once it
// answers. A running one that does not answer (hung, or ending while a
// stalled share holds it in the kernel) is waited out: the later start
// takes the lock when it goes, so the session is never left without one.
//
// User-interface thread only; needs the application object.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // runtimeFolder: the user's runtime folder (QStandardPaths'
  // RuntimeLocation by default); userName names the socket.
  explicit SingleInstance(const QString& runtimeFolder = defaultRuntimeFolder(),
                          const QString& userName = currentUserName(), QObject* parent = nullptr);

  // Takes the lock and starts listening. False when another process of the
  // session holds the lock. Where no lock can be kept at all (a runtime
  // folder that cannot be written), true with a warning in the log: the
  // program then runs without the guard rather than not at all.
  bool claim();

  // For a later start: asks the running one to restore and raise its strip.
  // Waits at most timeoutMs for it to listen (it may be starting at this
  // very moment) and answer; true when it answered.
  bool askRunningToRaise(int timeoutMs = 700);

  // For a start whose claim() failed: true when the running one answered
  // its request to raise (this start then ends); otherwise waits for its
  // lock, asking again now and then, and returns false once this process
  // holds the lock in its place. waiting is told once, when the running
  // one has not answered within answerMs.
  bool raiseRunningOrTakeOver(const std::function<void()>& waiting, int answerMs = 5'000);

  // The socket's name: "callmark-" + the user's name (letters, digits, '-',
  // '_' and '.' kept, others as '_'), a path in the runtime folder where
  // local sockets are files.
  QString serverName() const;

  static QString defaultRuntimeFolder();
  static QString currentUserName();

 signals:
  // A later start asked for the strip.
  void raiseRequested();

 private:
  void readRequest();

  QString m_runtimeFolder;
  QString m_userName;
  QLockFile m_lock;
  QLocalServer m_server;
};
