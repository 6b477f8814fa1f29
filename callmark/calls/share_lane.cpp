/*
 * Runs queued jobs one after another on a private thread and sends their answers back through the
 * event loop of the thread that built the object. run() takes each Job from the queue, works on it
 * without holding the mutex and passes its answer to deliver(). One condition variable wakes the
 * worker, the callers of waitFor() and stop(), so notifications go to all. Stopping has two steps:
 * m_stopping closes the queue, m_finished reports that the worker has run its last work.
 */
#include "callmark/calls/share_lane.h"

#include "platform/failure.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace {

Q_LOGGING_CATEGORY(laneEvents, "callmark.lanes")

// Runs work, logging what it throws: nothing escapes a lane's thread.
void runLogged(const QString& lane, const QString& what, const std::function<void()>& work) {
  try {
    work();
  } catch (const Failure& failure) {
    qCWarning(laneEvents).noquote() << lane << what << failure.text();
  } catch (const std::exception& exception) {
    qCWarning(laneEvents).noquote() << lane << what << exception.what();
  } catch (...) {
    qCWarning(laneEvents).noquote() << lane << what << "an unknown failure";
  }
}

}  // namespace

ShareLane::ShareLane(QString name, Mode mode)
    : m_name(std::move(name)), m_inline(mode == Mode::Inline), m_mailbox(std::make_unique<QObject>()) {
  if (!m_inline) m_thread = std::thread([this] { run(); });
}

ShareLane::~ShareLane() {
  stop();
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard lock(m_mutex);
  // Answers still queued for the owner go with the mailbox.
  m_mailbox.reset();
}

void ShareLane::post(const QString& what, std::function<void()> job, std::function<void()> answer) {
  if (m_inline) {
    // A throw ends in the log, so answer runs after a failed job too; the typed post() notices by
    // its empty result and skips the caller's answer.
    runLogged(m_name, what, job);
    if (answer) answer();
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    // Dropped silently: neither job nor answer will run, whereas waitFor() throws Busy in this
    // state.
    if (m_stopping) return;
    m_jobs.push_back({what, std::move(job), std::move(answer)});
  }
  m_changed.notify_all();
}

void ShareLane::waitFor(const QString& what, const std::function<void()>& job) {
  if (m_inline) {
    job();
    return;
  }
  std::exception_ptr thrown;
  bool done = false;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) throw Failure(Failure::Kind::Busy, QStringLiteral("프로그램을 끝내는 중입니다"));
    m_jobs.push_back({what,
                      [&] {
                        try {
                          job();
                        } catch (...) {
                          thrown = std::current_exception();
                        }
                        std::lock_guard done_(m_mutex);
                        done = true;
                      },
                      {}});
  }
  m_changed.notify_all();
  std::unique_lock lock(m_mutex);
  // The queued job refers to this stack frame, so the wait ends only once it ran or run() dropped
  // it; run() clears the queue before it sets m_finished.
  m_changed.wait(lock, [&] { return done || m_finished; });
  if (!done) throw Failure(Failure::Kind::Busy, QStringLiteral("프로그램을 끝내는 중입니다"));
  lock.unlock();
  if (thrown) std::rethrow_exception(thrown);
}

void ShareLane::run() {
  QThread::currentThread()->setObjectName(m_name);
  while (true) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      if (m_stopping) break;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      m_running = job.what;
      m_runningFor.start();
    }
    runLogged(m_name, job.what, job.work);
    {
      std::lock_guard lock(m_mutex);
      m_running.clear();
      m_runningFor.invalidate();
      // In the same hold as the clearing above, so idle() cannot see the job gone and its answer
      // not yet counted.
      if (job.answer) deliver(std::move(job.answer));
    }
    m_changed.notify_all();
  }
  std::function<void()> last;
  {
    std::lock_guard lock(m_mutex);
    m_jobs.clear();
    last = std::move(m_last);
  }
  if (last) runLogged(m_name, QStringLiteral("끝"), last);
  std::lock_guard lock(m_mutex);
  m_finished = true;
  m_changed.notify_all();
}

// Under the mutex: the lane's end, which takes it too, cannot come between
// the question and the posting.
void ShareLane::deliver(std::function<void()> answer) {
  if (m_stopping || !m_mailbox) return;
  ++m_answersOnTheWay;
  QMetaObject::invokeMethod(
      m_mailbox.get(),
      [this, answer = std::move(answer)] {
        {
          std::lock_guard lock(m_mutex);
          // Counted down before the answer runs, and the lock let go, since the answer may call
          // post() or idle(), which take the same mutex.
          --m_answersOnTheWay;
        }
        answer();
      },
      Qt::QueuedConnection);
}

ShareLane::Busy ShareLane::busy() const {
  std::lock_guard lock(m_mutex);
  if (!m_runningFor.isValid()) return {};
  return {m_running, m_runningFor.elapsed()};
}

bool ShareLane::idle() const {
  std::lock_guard lock(m_mutex);
  return m_jobs.empty() && !m_runningFor.isValid() && m_answersOnTheWay == 0;
}

bool ShareLane::stop(std::chrono::milliseconds within, std::function<void()> last) {
  if (m_inline || !m_thread.joinable()) {
    if (m_inline && last) runLogged(m_name, QStringLiteral("끝"), last);
    return true;
  }
  std::unique_lock lock(m_mutex);
  // Only the first stop's last counts. After stop(2000 ms, f) returns false, the destructor's
  // stop() passes an empty one, which could otherwise replace f before run() takes it.
  if (!m_stopping) m_last = std::move(last);
  m_stopping = true;
  m_changed.notify_all();
  const auto finished = [this] { return m_finished; };
  // Adding the largest milliseconds value to the current time would overflow inside wait_for(), so
  // no bound means a plain wait().
  if (within == std::chrono::milliseconds::max())
    m_changed.wait(lock, finished);
  else if (!m_changed.wait_for(lock, within, finished))
    return false;
  lock.unlock();
  m_thread.join();
  return true;
}
