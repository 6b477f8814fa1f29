#pragma once

#include "callmark/carriers/holder_judgement.h"

#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

class QObject;

// The KT receiver's side of its account's mark (session_mark.h), on a
// thread of its own: the mark lies in the data folder, which may stall or
// hang, and neither the window nor the carrier's controls ever wait on it.
// While the receiver holds the session (hold) the thread writes a beat into
// the mark every beat; once the carrier gave the session to another program
// (watch) it reads the mark every beat and tells holderSilent, once, when
// the holder no longer answers (holder_judgement.h). Failures of the data
// folder are told to problem (an empty text once it answers again) and
// change nothing else: the next beat tries again.
//
// Made, used and dropped by one thread (the user interface's), which the
// hooks are called on. Dropping it never waits on the data folder: a thread
// held by a share that hangs is left to end with the process.
class SessionWatch {
 public:
  struct Timing {
    std::chrono::milliseconds beat{1000};
    HolderJudgement::Patience patience;
  };
  struct Hooks {
    std::function<void(HolderJudgement::Verdict verdict)> holderSilent;
    std::function<void(const QString& problem)> problem;
  };

  explicit SessionWatch(Hooks hooks);
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  // From the next command on.
  void setTiming(Timing timing);

  // This program logged in to account as holder: the mark says so, and is
  // beaten from now on. heldElsewhere gets, from the mark as it stood
  // before, whether another program held the account until this login (it
  // still runs, or its session was taken); false when the mark cannot be
  // read.
  void hold(const QString& account, const QString& holder, std::promise<bool> heldElsewhere);
  // The carrier gave account's session to another program: the mark, still
  // naming self, says so, and is read from now on. Without unmarked, a
  // holder that never marked is no news (HolderJudgement::NoneMarked is
  // not told), one that marked and stopped still is.
  void watch(const QString& account, const QString& self, bool unmarked = true);
  // Neither: the mark, still naming this program, says it logged out.
  void release();

  // What the thread and this object share; the thread's own.
  struct Shared;

 private:
  std::shared_ptr<Shared> m_shared;
  QObject* m_context;  // the owner's thread: where the hooks are called
};
