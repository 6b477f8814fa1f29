#pragma once

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

// A thread of its own for the work that reaches the data folder, so that
// nothing the call window shows waits for a share that stalls or hangs:
// the window hands work in and goes on; the answer comes back through the
// window's event loop once the work is done, however long the share took.
//
// Jobs run one at a time, in the order they were handed in. An answer runs
// on the thread that made the lane, never once the lane has gone. The
// owner sees what the lane is doing and for how long (busy()), so it can
// say what waits.
//
// A lane made inline has no thread: each job and its answer run at once
// on the caller's thread, before post() returns. That is the recording of
// a program that keeps no window free (a benchmark, a test of the rules).
//
// A job should catch what it expects (the engine's failures) and put it in
// its answer; anything else it throws ends the job without an answer and
// goes to the program's log.
//
// Owner's thread only, but for callAndWait(), which any other thread may
// call too.
class ShareLane {
 public:
  enum class Mode { Thread, Inline };

  explicit ShareLane(QString name, Mode mode = Mode::Thread);
  // Stops the lane (stop() without a bound).
  ~ShareLane();
  ShareLane(const ShareLane&) = delete;
  ShareLane& operator=(const ShareLane&) = delete;

  const QString& name() const { return m_name; }
  bool isInline() const { return m_inline; }

  // Runs job on the lane, then answer (if any) on the owner's thread. what
  // names the job for busy().
  void post(const QString& what, std::function<void()> job, std::function<void()> answer = {});
  // The same with a result that job gives and answer takes.
  template <typename Result>
  void post(const QString& what, std::function<Result()> job, std::function<void(Result)> answer) {
    auto result = std::make_shared<std::optional<Result>>();
    post(
        what, [job = std::move(job), result] { result->emplace(job()); },
        [answer = std::move(answer), result] {
          if (*result) answer(std::move(**result));
        });
  }

  // Runs job on the lane and waits for it: a command the user gave, who
  // waits for its end. What job throws is thrown here. Never from a job of
  // this lane (it would wait for itself).
  template <typename Result>
  Result callAndWait(const QString& what, std::function<Result()> job) {
    std::optional<Result> result;
    waitFor(what, [&] { result.emplace(job()); });
    return std::move(*result);
  }
  void callAndWait(const QString& what, const std::function<void()>& job) { waitFor(what, job); }

  // The job under way and how long it has run (ms < 0: none runs).
  struct Busy {
    QString what;
    qint64 ms = -1;
  };
  Busy busy() const;
  // No job waits or runs, and no answer is on its way to the owner.
  bool idle() const;

  // Takes no more jobs, lets those waiting go, runs last (what the lane
  // lets go of at its end: its files) after the job under way, and waits
  // at most within for both: false when the thread is still inside one (a
  // share that hangs), the thread then left to end with it. Owner's thread.
  bool stop(std::chrono::milliseconds within = std::chrono::milliseconds::max(), std::function<void()> last = {});

 private:
  struct Job {
    QString what;
    std::function<void()> work;
    std::function<void()> answer;
  };
  void run();
  void deliver(std::function<void()> answer);
  void waitFor(const QString& what, const std::function<void()>& job);

  QString m_name;
  bool m_inline = false;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Job> m_jobs;
  QString m_running;          // what the job under way is
  QElapsedTimer m_runningFor;  // invalid while none runs
  int m_answersOnTheWay = 0;
  bool m_stopping = false;
  bool m_finished = false;
  std::function<void()> m_last;
  // The owner's thread receives the answers through it; deleted with the
  // lane, it takes the answers not yet run with it.
  std::unique_ptr<QObject> m_mailbox;
  std::thread m_thread;
};
