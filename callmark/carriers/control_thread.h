#pragma once

#include <QObject>
#include <QThread>

#include <functional>

// The thread a receiver's serial ports, or a carrier's controls, live and
// talk to their devices or bridge on, so that a bridge that is slow or
// silent never holds the user interface, and a user interface held by
// anything (a data folder that does not answer) never holds a call: each
// is stamped and kept there as it comes.
//
// Ports and controls are made, used and deleted on the thread through
// run(); their events reach the owner on its own thread through toOwner().
//
// Owned and used by one thread (the user interface's).
class ControlThread {
 public:
  ControlThread();
  // Waits for the work under way, then ends the thread.
  ~ControlThread();
  ControlThread(const ControlThread&) = delete;
  ControlThread& operator=(const ControlThread&) = delete;

  // Runs work on the thread and returns when it is done; the caller's
  // event loop keeps running meanwhile (events, timers, other ports), so
  // what the caller's other handlers do may happen before it returns.
  void run(const std::function<void()>& work);
  // Runs work on the thread and returns at once.
  void post(std::function<void()> work);
  // Runs work on the thread, the caller waiting without its event loop:
  // for the ends of life (making nothing wait on a bridge).
  void runBlocking(const std::function<void()>& work);

  // Hands work to the owner's thread, through its event loop; work that
  // comes after the owner went is dropped.
  void toOwner(std::function<void()> work);

 private:
  QThread m_thread;
  QObject m_worker;  // moved to m_thread: the context of the work there
  QObject m_owner;   // the owner's thread: the context of the work handed back
};
