#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>

// Where a callmark runs: the display its windows are on and its program
// folder.
struct StartPlace {
  QString display;        // DISPLAY (or WAYLAND_DISPLAY); empty without one
  QString programFolder;

  // This process's.
  static StartPlace here();
};

// One caller-ID companion per user session. The first start takes a lock
// file in the user's runtime folder, held until the process ends (a lock
// left by a process that died is taken over), and listens on a local
// socket named for the user; a later start finds the lock taken and asks
// the running one, through the socket, telling it where it starts. On the
// same display the running one brings its strip back and the later start
// ends; on another display (the same user logged in twice, as on a
// terminal server) it leaves its windows as they are, so the program the
// user types in on its own display keeps the keyboard, and answers where it
// runs, which the later start then tells its user. A running one that does
// not answer because it is stopped (suspended by a signal: it would never
// answer, and holds the serial ports and the lock while it stays so) is
// ended and its place taken at once; one that does not answer otherwise
// (ending while a stalled share holds it in the kernel) is waited out: the
// later start takes the lock when it goes, so the session is never left
// without one.
//
// User-interface thread only; needs the application object.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // runtimeFolder: the user's runtime folder (QStandardPaths'
  // RuntimeLocation by default); userName names the socket; place is this
  // start's.
  explicit SingleInstance(const QString& runtimeFolder = defaultRuntimeFolder(),
                          const QString& userName = currentUserName(), StartPlace place = StartPlace::here(),
                          QObject* parent = nullptr);

  // Takes the lock and starts listening. False when another process of the
  // session holds the lock. Where no lock can be kept at all (a runtime
  // folder that cannot be written), true with a warning in the log: the
  // program then runs without the guard rather than not at all.
  bool claim();

  // What the running one answered a later start.
  enum class Answer {
    None,       // no answer
    Raised,     // it brought its strip back on this start's display
    Elsewhere,  // it runs on another display: runningAt() says where
  };
  // For a later start: asks the running one to bring its strip back. Waits
  // at most timeoutMs for it to listen (it may be starting at this very
  // moment) and answer.
  Answer askRunning(int timeoutMs = 700);
  // Where the running one runs, once it answered Elsewhere.
  const StartPlace& runningAt() const { return m_runningAt; }

  // For a start whose claim() failed: the running one's answer when it
  // answered (this start then ends); otherwise waits for its lock, asking
  // again now and then, and returns None once this process holds the lock
  // in its place. waiting is told once, when the running one has not
  // answered within answerMs.
  Answer raiseRunningOrTakeOver(const std::function<void()>& waiting, int answerMs = 5'000);
  // The process this start ended because it was stopped; 0: none.
  qint64 endedStopped() const { return m_endedStopped; }

  // The socket's name: "callmark-" + the user's name (letters, digits, '-',
  // '_' and '.' kept, others as '_'), a path in the runtime folder where
  // local sockets are files.
  QString serverName() const;

  static QString defaultRuntimeFolder();
  static QString currentUserName();

 signals:
  // A later start on this display asked for the strip.
  void raiseRequested();

 private:
  void readRequest();

  QString m_runtimeFolder;
  QString m_userName;
  StartPlace m_place;
  StartPlace m_runningAt;
  QLockFile m_lock;
  QLocalServer m_server;
  qint64 m_endedStopped = 0;
};

// What a later start tells its user when the running one is on another
// display.
QString runsElsewhereMessage(const StartPlace& running);
