/*
 * Runs one detached thread for each SessionWatch, so that reading and writing marks happens there
 * and the owner's thread only queues commands. The public calls become closures in Shared's deque;
 * runSessionWatch takes them in order and hands each to its SessionWatchWork, which beats or
 * judges whenever its due time comes in between. News goes back through Shared::tell, queued to
 * the owner's event loop. Both sides hold Shared by shared_ptr, so the thread can outlive its
 * owner. The mutex guards Shared's fields and is let go while a command or a beat runs.
 */
#include "callmark/carriers/session_watch.h"

#include "foundation/tables/catalogue_open.h"
#include "platform/failure.h"

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using WatchClock = HolderJudgement::Clock;

// How long dropping the watch waits for its thread to write what it was
// told last (the mark saying this program logged out) before leaving it.
constexpr std::chrono::milliseconds kSessionWatchEndWait{2000};

// A Taken mark counts whether or not its holder still runs; a Holding one counts only while it
// does. No record, our own name or an Ended mark gives false.
bool accountHeldElsewhere(const SessionMarkReading& reading, const QString& holder) {
  if (!reading.record || reading.record->holder == holder) return false;
  return reading.record->state == SessionRecord::State::Taken ||
         (reading.record->state == SessionRecord::State::Holding && reading.holderRuns);
}

}  // namespace

class SessionWatchWork;

struct SessionWatch::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void(SessionWatchWork&)>> commands;
  bool quit = false;
  bool ended = false;
  Timing timing;
  SessionWatch* owner = nullptr;  // null once it is gone
  Hooks hooks;

  // Calls the hook on the owner's thread, unless the owner went.
  void tell(std::function<void(const Hooks&)> call) {
    // The destructor clears owner under this mutex, so a call is posted while the owner lives or
    // not at all. One already queued is dropped by Qt when m_context is deleted.
    const std::lock_guard lock(mutex);
    if (!owner) return;
    SessionWatch* to = owner;
    QMetaObject::invokeMethod(
        to->m_context, [to, call = std::move(call)] { call(to->m_shared->hooks); }, Qt::QueuedConnection);
  }
};

// What the watch's thread holds: the mark it beats or reads. That thread only.
class SessionWatchWork {
 public:
  explicit SessionWatchWork(SessionWatch::Shared& shared) : m_shared(shared) {}

  // When the next beat is due; nullopt while there is nothing to do.
  std::optional<WatchClock::time_point> next() const { return m_next; }

  // The order matters: the former mark is closed, the account's mark is read as it stands, and
  // only then does our own record replace it. The promise is answered before that write, so a slow
  // write does not delay the answer.
  void hold(const QString& account, const QString& holder, std::promise<bool>& heldElsewhere) {
    release(SessionRecord::State::Ended);
    m_ours = {SessionRecord::State::Holding, holder, 1};
    bool elsewhere = false;
    attempt([&] {
      m_file = std::make_unique<SessionMarkFile>(markPath(account));
      elsewhere = accountHeldElsewhere(readSessionMark(m_file->path()), holder);
    });
    heldElsewhere.set_value(elsewhere);
    if (m_file) attempt([&] { m_file->hold(m_ours); });
    m_holding = true;
    m_next = WatchClock::now() + timing().beat;
  }

  void watch(const QString& account, const QString& self, bool unmarked) {
    // The closed mark keeps our name and last beat number; only its state becomes Taken.
    release(SessionRecord::State::Taken);
    m_account = account;
    m_unmarked = unmarked;
    m_judgement.emplace(self, timing().patience);
    // Due at once: the first reading does not wait a whole beat.
    m_next = WatchClock::now();
  }

  void release(SessionRecord::State state) {
    m_holding = false;
    m_judgement.reset();
    m_next.reset();
    if (!m_file) return;
    // Moved out first, so m_file is null even when the write fails and a later hold starts with a
    // fresh file.
    std::unique_ptr<SessionMarkFile> file = std::move(m_file);
    attempt([&] { file->release({state, m_ours.holder, m_ours.beat}); });
  }

  void beat() {
    // Counted from the start of the work. With a beat of 1000 ms and a write that takes 1500 ms,
    // the next beat is already due when the write returns.
    m_next = WatchClock::now() + timing().beat;
    if (m_holding) {
      attempt([&] {
        // An open file gets the next beat number. Otherwise the file is made if need be and held
        // again with the last record, its number unchanged.
        if (m_file && m_file->isOpen()) {
          ++m_ours.beat;
          m_file->write(m_ours);
          return;
        }
        if (!m_file) m_file = std::make_unique<SessionMarkFile>(markPath(m_account));
        m_file->hold(m_ours);
      });
    } else if (m_judgement) {
      judge();
    }
  }

 private:
  void judge() {
    const WatchClock::time_point began = WatchClock::now();
    SessionMarkReading reading;
    if (!attempt([&] { reading = readSessionMark(markPath(m_account)); })) return;
    // Gets the time on both sides of the read, so the judgement can tell how long the folder took
    // to answer.
    const HolderJudgement::Verdict verdict = m_judgement->judge(reading, began, WatchClock::now());
    if (verdict == HolderJudgement::Verdict::Answers) return;
    if (verdict == HolderJudgement::Verdict::NoneMarked && !m_unmarked) return;
    // Told once: the owner logs in, or leaves the session where it is.
    m_judgement.reset();
    m_next.reset();
    m_shared.tell([verdict](const SessionWatch::Hooks& hooks) {
      if (hooks.holderSilent) hooks.holderSilent(verdict);
    });
  }

  // The mark of account in the data folder this PC's settings name now.
  QString markPath(const QString& account) {
    m_account = account;
    return sessionMarkPath(openerDataFolder(), account);
  }

  // Runs work; a failure of the data folder is told once (its end too).
  bool attempt(const std::function<void()>& work) {
    // m_problem is the text told last. Three beats failing with the same text tell it once, and
    // the first success after them tells one empty text.
    try {
      work();
    } catch (const Failure& failure) {
      if (failure.text() != m_problem) {
        m_problem = failure.text();
        tellProblem(m_problem);
      }
      return false;
    }
    if (!m_problem.isEmpty()) {
      m_problem.clear();
      tellProblem(QString());
    }
    return true;
  }

  void tellProblem(const QString& problem) {
    m_shared.tell([problem](const SessionWatch::Hooks& hooks) {
      if (hooks.problem) hooks.problem(problem);
    });
  }

  SessionWatch::Timing timing() {
    // Copied under the lock, because setTiming writes it from the owner's thread.
    const std::lock_guard lock(m_shared.mutex);
    return m_shared.timing;
  }

  SessionWatch::Shared& m_shared;
  QString m_account;
  SessionRecord m_ours;
  bool m_holding = false;
  std::unique_ptr<SessionMarkFile> m_file;
  std::optional<HolderJudgement> m_judgement;
  bool m_unmarked = true;  // NoneMarked is told
  std::optional<WatchClock::time_point> m_next;
  QString m_problem;
};

namespace {

void runSessionWatch(const std::shared_ptr<SessionWatch::Shared>& shared) {
  SessionWatchWork work(*shared);
  std::unique_lock lock(shared->mutex);
  while (true) {
    const auto woken = [&] { return shared->quit || !shared->commands.empty(); };
    if (const std::optional<WatchClock::time_point> due = work.next())
      shared->wake.wait_until(lock, *due, woken);
    else
      shared->wake.wait(lock, woken);
    // Commands go before quit, so the release posted by the destructor is still carried out before
    // the loop ends.
    if (!shared->commands.empty()) {
      const std::function<void(SessionWatchWork&)> command = std::move(shared->commands.front());
      shared->commands.pop_front();
      // Unlocked while the command runs: it may hang on the data folder, and tell and timing lock
      // this same mutex, which would deadlock.
      lock.unlock();
      command(work);
      lock.lock();
      continue;
    }
    if (shared->quit) break;
    if (work.next() && WatchClock::now() >= *work.next()) {
      lock.unlock();
      work.beat();
      lock.lock();
    }
  }
  shared->ended = true;
  shared->wake.notify_all();
}

void postSessionCommand(SessionWatch::Shared& shared, std::function<void(SessionWatchWork&)> command) {
  {
    const std::lock_guard lock(shared.mutex);
    shared.commands.push_back(std::move(command));
  }
  shared.wake.notify_all();
}

}  // namespace

SessionWatch::SessionWatch(Hooks hooks) : m_shared(std::make_shared<Shared>()), m_context(new QObject) {
  m_shared->hooks = std::move(hooks);
  m_shared->owner = this;
  // Started last, when hooks and owner are set. The thread holds its own shared_ptr to them.
  std::thread([shared = m_shared] { runSessionWatch(shared); }).detach();
}

SessionWatch::~SessionWatch() {
  release();
  std::unique_lock lock(m_shared->mutex);
  m_shared->owner = nullptr;
  m_shared->quit = true;
  m_shared->wake.notify_all();
  // What it was told last is written unless the data folder hangs: then
  // the thread ends with the process (its state is its own, shared).
  m_shared->wake.wait_for(lock, kSessionWatchEndWait, [this] { return m_shared->ended; });
  lock.unlock();
  // With owner null, tell posts nothing more to this object, even from a thread still running.
  delete m_context;
}

void SessionWatch::setTiming(Timing timing) {
  const std::lock_guard lock(m_shared->mutex);
  m_shared->timing = timing;
}

void SessionWatch::hold(const QString& account, const QString& holder, std::promise<bool> heldElsewhere) {
  // std::function needs a closure that can be copied and a promise can only be moved, hence the
  // shared_ptr around it.
  postSessionCommand(*m_shared, [account, holder, promise = std::make_shared<std::promise<bool>>(std::move(heldElsewhere))](
                      SessionWatchWork& work) { work.hold(account, holder, *promise); });
}

void SessionWatch::watch(const QString& account, const QString& self, bool unmarked) {
  postSessionCommand(*m_shared, [account, self, unmarked](SessionWatchWork& work) { work.watch(account, self, unmarked); });
}

void SessionWatch::release() {
  postSessionCommand(*m_shared, [](SessionWatchWork& work) { work.release(SessionRecord::State::Ended); });
}
