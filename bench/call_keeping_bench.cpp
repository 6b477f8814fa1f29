// Keeping a call while the data folder is away costs the same however many
// calls wait already: the spool knows its calls in memory, so a new call is
// one entry written and synced, never a reading of those before it.
//
//   KeepACall/N: the receiver's step, a call stamped and kept in a spool
//     that holds N calls.
//   RecordACallWhileTheLogIsAway/N: the whole recording of such a call on
//     the window's side, the write into the unreachable log tried and
//     failed, the call left waiting.
//
//   DrainFromTheSharesReturn/M/D/A/B: four PCs, each a process of its own
//     with 900 calls kept (3,600 in all, six minutes at ten calls a
//     second), reach one call log through a share that goes away for 45
//     seconds (a Python FUSE pass-through, slower than the disk, D more
//     milliseconds on each call touching a file's data;
//     tests/support/share_mount.h; without the kernel's page cache, as an
//     uncached share client). They keep trying while it is gone, each
//     as the call window does (M = 0: its schedule, spool_write_schedule.h)
//     or as it did before (M = 1: a held lock taken as a failure, waits
//     doubling up to 30 s), and the time is taken from the share's return
//     until every spool is empty, with each PC's first and last slice after
//     the return. For the first 20 seconds after the return A more calls a
//     second come to each PC (A = 5: twenty a second over the four), kept
//     as they come between the slices. B processes that only burn a core
//     each run beside them from the start to the end (the load average at
//     the end is printed): the figure under load, beside the one without.
//     M = 2 is the call window itself without its widgets: the slices on
//     the log's lane of their own, the calls that come recorded as the
//     window records them (kept, looked up on a lane, popped up), and the
//     longest any of them waited for its pop-up is each PC's "popup_ms".
//
// The figures to meet: N = 10,000 within twice N = 0; the 3,600 calls of
// M = 0 written within 30 seconds of the share's return.
#include "bench/spooled_calls.h"
#include "callmark/calls/share_lane.h"
#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/call_spool.h"
#include "callmark/calls/spool_write_schedule.h"
#include "callmark/carriers/reconnect_back_off.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/support/share_mount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

IncomingCall callFrom(int n) {
  IncomingCall call;
  call.port = 1;
  call.line = 1;
  call.dateTimeText = QStringLiteral("2024.03.04 09:15");
  call.number = QStringLiteral("031%1").arg(n % 10'000'000, 7, 10, QLatin1Char('0'));
  return call;
}

// A spool holding waiting calls already, kept as the receivers keep them.
struct WaitingCalls {
  QTemporaryDir home;
  CallSpool spool{home.path() + QStringLiteral("/LOG/CIDSPOOL")};
  CallIntake intake;

  explicit WaitingCalls(int waiting) {
    intake.setSpool(&spool);
    for (int n = 0; n < waiting; ++n) intake.keep(callFrom(n));
  }
};

void KeepACall(benchmark::State& state) {
  WaitingCalls calls(int(state.range(0)));
  int n = 1'000'000;
  for (auto _ : state) {
    const KeptCall kept = calls.intake.keep(callFrom(n++));
    // The spool stays at its size.
    state.PauseTiming();
    calls.spool.remove(kept.entry);
    state.ResumeTiming();
  }
  state.counters["waiting"] = double(calls.spool.count());
}
BENCHMARK(KeepACall)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void RecordACallWhileTheLogIsAway(benchmark::State& state) {
  WaitingCalls calls(int(state.range(0)));
  dbf::Table log;  // of a data folder that is not there
  log.setFolder(calls.home.path() + QStringLiteral("/away"));
  log.setTableName(QStringLiteral("SLCIDT.DBF"));
  CallRecorder recorder([](const QString&) { return TCallerData(); });
  recorder.setSpool(&calls.spool);
  recorder.setCallLog(log);
  int n = 1'000'000;
  for (auto _ : state) {
    const qsizetype before = calls.spool.count();
    recorder.RecordIncomingCall(callFrom(n++));
    state.PauseTiming();
    if (calls.spool.count() != before + 1) state.SkipWithError("the call did not wait");
    // The newest entry goes again, so the spool stays at its size.
    calls.spool.remove(calls.spool.pending().last().name);
    state.ResumeTiming();
  }
  state.counters["waiting"] = double(calls.spool.count());
}
BENCHMARK(RecordACallWhileTheLogIsAway)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

constexpr int kPcs = 4;
constexpr int kCallsEach = 900;
// Long enough for every back-off to reach its top: the old 30 seconds too.
constexpr int kOutageMs = 45'000;

qint64 monotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// One PC, in a process of its own: its calls kept (then a byte to ready),
// then, once start reads the end of its pipe (the share is gone by then),
// slices written into the log as the call window does, each next try when
// its schedule says (with the old back-off: a lock held elsewhere taken as
// a failure, and waits up to 30 seconds), until its spool is empty. Writes
// to report, once drained, the moment it wrote its first slice and the
// moment its spool was empty (monotonic ms). Exits 0 once drained, 1 when
// not within five minutes.
constexpr qint64 kArrivingMs = 20'000;

[[noreturn]] void drainAsOnePc(const QString& share, const QString& home, int pc, int ready, int start, int report,
                               bool oldBackOff, int arrivingPerSecond) {
  CallSpool spool(home + QStringLiteral("/CIDSPOOL%1").arg(pc));
  spoolCalls(spool, QStringLiteral("p%1-").arg(pc), kCallsEach);
  dbf::Table log;
  xOpenSLCIDT(share, log, true, false);
  CallRecorder recorder(log, {});
  recorder.setSpool(&spool);
  (void)::write(ready, "r", 1);
  char go = 0;
  (void)::read(start, &go, 1);
  SpoolWriteSchedule schedule;
  ReconnectBackOff old;
  qint64 firstSlice = 0;
  const qint64 until = monotonicMs() + 300'000;
  // The share's return (its switch gone: share_mount.h), then the calls
  // that keep coming.
  qint64 returned = 0;
  int arrived = 0;
  const int arriving = int(arrivingPerSecond * kArrivingMs / 1000);
  const auto keepArrived = [&] {
    if (returned == 0) {
      if (QFile::exists(share + QStringLiteral(".away"))) return;
      returned = monotonicMs();
    }
    const int due = std::min<qint64>(arriving, (monotonicMs() - returned) * arrivingPerSecond / 1000);
    for (; arrived < due; ++arrived) {
      CallRow row;
      row.dateTimeText = QStringLiteral("2024.03.04 10:15");
      row.displayedNumber = QStringLiteral("031 -777-0001");
      row.received = QStringLiteral("0317770001");
      row.status = QStringLiteral("T");
      row.callKey = QStringLiteral("a%1-%2").arg(pc).arg(arrived);
      spool.add(row);
    }
  };
  while ((recorder.waitingCalls() > 0 || arrived < arriving) && monotonicMs() < until) {
    keepArrived();
    const qsizetype before = recorder.waitingCalls();
    const QString failure = recorder.writeSpooled();
    if (firstSlice == 0 && recorder.waitingCalls() < before) firstSlice = monotonicMs();
    std::chrono::milliseconds wait{0};
    if (oldBackOff) {
      if (!failure.isEmpty() || recorder.waitsItsTurn())
        wait = old.next();
      else
        old.reset();
    } else {
      using Outcome = SpoolWriteSchedule::Outcome;
      wait = schedule.next(recorder.waitsItsTurn() ? Outcome::WaitsItsTurn
                           : failure.isEmpty()     ? Outcome::Written
                                                   : Outcome::Failed);
    }
    QThread::msleep(static_cast<unsigned long>(wait.count()));
  }
  const QByteArray line = QByteArray::number(firstSlice) + ' ' + QByteArray::number(monotonicMs()) + '\n';
  (void)::write(report, line.constData(), size_t(line.size()));
  ::_exit(recorder.waitingCalls() == 0 ? 0 : 1);
}

// One PC as its call window drains its spool, without the widgets: an event
// loop, the slices on the log's lane, each next one when the schedule says,
// and the calls that come after the share's return recorded as the window
// records them (kept, looked up on the lookup's lane, popped up). Reports as
// drainAsOnePc does, and the longest any call that came waited for its
// pop-up (ms). Exits 0 once drained, 1 when not within five minutes.
[[noreturn]] void drainAsTheWindow(const QString& share, const QString& home, int pc, int ready, int start, int report,
                                   int arrivingPerSecond) {
  int argc = 1;
  char name[] = "call_keeping_bench";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  CallSpool spool(home + QStringLiteral("/CIDSPOOL%1").arg(pc));
  spoolCalls(spool, QStringLiteral("p%1-").arg(pc), kCallsEach);
  dbf::Table log;  // opened by the log's lane
  log.setFolder(share);
  log.setTableName(QStringLiteral("SLCIDT.DBF"));
  log.setCommitLevel(dbf::CommitLevel::Full);
  ShareLane logLane(QStringLiteral("log")), lookupLane(QStringLiteral("lookup"));
  CallRecorder recorder({});
  recorder.setLanes(&logLane, &lookupLane);
  recorder.setSpool(&spool);
  recorder.setCallLog(log);
  (void)::write(ready, "r", 1);
  char go = 0;
  (void)::read(start, &go, 1);
  const int arriving = int(arrivingPerSecond * kArrivingMs / 1000);
  int arrived = 0;
  qint64 firstSlice = 0;
  qint64 longestPopUp = 0;
  SpoolWriteSchedule schedule;
  QTimer nextSlice;
  nextSlice.setSingleShot(true);
  QObject::connect(&nextSlice, &QTimer::timeout, &nextSlice, [&recorder] { recorder.writeSpooled(); });
  const auto doneOrNot = [&] {
    if (recorder.waitingCalls() == 0 && arrived >= arriving) application.quit();
  };
  recorder.callWritten = [&](const QString&, const LoggedRow&) {
    if (firstSlice == 0) firstSlice = monotonicMs();
  };
  recorder.sliceDone = [&] {
    using Outcome = SpoolWriteSchedule::Outcome;
    const auto wait = schedule.next(recorder.waitsItsTurn()                 ? Outcome::WaitsItsTurn
                                    : recorder.spoolFailure().isEmpty() ? Outcome::Written
                                                                        : Outcome::Failed);
    if (recorder.waitingCalls() > 0) nextSlice.start(wait);
    doneOrNot();
  };
  recorder.showCallPopup = [&](const CallPopup& call) {
    longestPopUp = std::max(longestPopUp, call.arrivedAt.msecsTo(QDateTime::currentDateTime()));
  };
  QTimer arrivals;
  arrivals.setInterval(arrivingPerSecond > 0 ? 1000 / arrivingPerSecond : 1000);
  QObject::connect(&arrivals, &QTimer::timeout, &arrivals, [&] {
    // From the share's return (its switch gone: share_mount.h).
    if (arrived >= arriving || QFile::exists(share + QStringLiteral(".away"))) return;
    IncomingCall call = callFrom(1'000'000 + arrived);
    call.callKey = QStringLiteral("a%1-%2").arg(pc).arg(arrived++);
    recorder.RecordIncomingCall(call);
  });
  arrivals.start();
  QTimer::singleShot(300'000, &application, &QCoreApplication::quit);
  nextSlice.start(0);
  application.exec();
  const QByteArray line = QByteArray::number(firstSlice) + ' ' + QByteArray::number(monotonicMs()) + ' ' +
                          QByteArray::number(longestPopUp) + '\n';
  (void)::write(report, line.constData(), size_t(line.size()));
  ::_exit(recorder.waitingCalls() == 0 ? 0 : 1);
}

// What the log holds at the end: the calls in it (each key once), rows of
// a key already counted, and rows without a key (left blank, or deleted).
struct LoggedCalls {
  qint64 keys = 0;
  qint64 doubled = 0;
  qint64 blank = 0;
};

LoggedCalls callsIn(const QString& path) {
  dbf::Table log;
  log.setTableName(path);
  log.open();
  LoggedCalls calls;
  QSet<QString> seen;
  const qint64 rows = log.recordCount();
  for (qint64 record = 1; record <= rows; ++record) {
    log.go(record);
    const QString key = log.text(u"CIDSNUM").trimmed();
    if (log.isDeleted() || key.isEmpty())
      ++calls.blank;
    else if (seen.contains(key))
      ++calls.doubled;
    else
      seen.insert(key);
  }
  calls.keys = seen.size();
  return calls;
}

// DrainFromTheSharesReturn/M/D: four PCs, each with 900 calls kept (3,600,
// six minutes at ten calls a second) reach the call log through a share
// that is gone for 45 seconds, a Python FUSE pass-through slower than the
// disk that adds D milliseconds to each call touching a file's data; they
// keep trying while it is gone, each by its schedule (M = 0), or by the old
// back-off (M = 1). Timed from the share's return until every spool is
// empty; the counters give, per PC, the seconds from the return to its
// first slice and to its last. Skipped where FUSE cannot mount.
void DrainFromTheSharesReturn(benchmark::State& state) {
  const bool oldBackOff = state.range(0) == 1;
  const bool asTheWindow = state.range(0) == 2;
  const int arrivingPerSecond = int(state.range(2));
  QList<pid_t> burners;
  for (int burner = 0; burner < state.range(3); ++burner) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::atomic<quint64> spin = 0;
      for (;;) spin.fetch_add(1, std::memory_order_relaxed);
    }
    burners.append(child);
  }
  const auto stopBurners = qScopeGuard([&burners] {
    for (const pid_t burner : burners) {
      ::kill(burner, SIGKILL);
      ::waitpid(burner, nullptr, 0);
    }
  });
  QTemporaryDir root;
  const QString backing = root.path() + QStringLiteral("/server");
  const QString mount = root.path() + QStringLiteral("/share");
  QDir().mkpath(backing);
  ShareMount share(backing, mount, double(state.range(1)) / 1000);
  if (!share.mounted()) {
    state.SkipWithError("FUSE cannot mount here");
    return;
  }
  dbf::Table::create(backing + QStringLiteral("/SLCIDT.DBF"), findTableLayout(u"SLCIDT.DBF")->fields);
  {
    dbf::Table built;  // the index, as the opener builds it
    xOpenSLCIDT(mount, built, false, false);
  }
  QList<qint64> firstSlices, drains, popUps;
  int drained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int ready[2];
    int start[2];
    int report[2];
    if (::pipe(ready) != 0 || ::pipe(start) != 0 || ::pipe(report) != 0) state.SkipWithError("no pipe");
    QList<pid_t> pcs;
    for (int pc = 0; pc < kPcs; ++pc) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(ready[0]);
        ::close(start[1]);
        ::close(report[0]);
        if (asTheWindow)
          drainAsTheWindow(mount, root.path() + QStringLiteral("/pcs"), pc, ready[1], start[0], report[1],
                           arrivingPerSecond);
        drainAsOnePc(mount, root.path() + QStringLiteral("/pcs"), pc, ready[1], start[0], report[1], oldBackOff,
                     arrivingPerSecond);
      }
      pcs.append(child);
    }
    ::close(ready[1]);
    ::close(start[0]);
    ::close(report[1]);
    char kept = 0;
    for (int pc = 0; pc < kPcs; ++pc) (void)::read(ready[0], &kept, 1);  // each PC has kept its calls
    ::close(ready[0]);
    share.goAway();
    ::close(start[1]);  // they try while it is gone, their waits growing to the longest
    QThread::msleep(kOutageMs);
    share.comeBack();
    const qint64 back = monotonicMs();
    state.ResumeTiming();
    for (const pid_t child : pcs) {
      int status = 0;
      ::waitpid(child, &status, 0);
      drained += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    state.PauseTiming();
    QFile reports;
    if (reports.open(report[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
      for (const QByteArray& line : reports.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> moments = line.split(' ');
        firstSlices << moments.value(0).toLongLong() - back;
        drains << moments.value(1).toLongLong() - back;
        if (moments.size() > 2) popUps << moments.value(2).toLongLong();
      }
    }
    state.ResumeTiming();
  }
  LoggedCalls logged;
  try {
    logged = callsIn(backing + QStringLiteral("/SLCIDT.DBF"));
  } catch (const Failure& failure) {
    // A log the drain left unreadable (its index refused) is a result too.
    state.SkipWithError(failure.text().toStdString().c_str());
    return;
  }
  state.counters["pcs_drained"] = drained;
  state.counters["calls_kept"] = double(kPcs * (kCallsEach + arrivingPerSecond * kArrivingMs / 1000));
  state.counters["calls_logged"] = double(logged.keys);
  state.counters["rows_doubled"] = double(logged.doubled);
  state.counters["rows_without_call"] = double(logged.blank);
  std::sort(firstSlices.begin(), firstSlices.end());
  std::sort(drains.begin(), drains.end());
  for (qsizetype pc = 0; pc < drains.size(); ++pc) {
    state.counters[QStringLiteral("pc%1_first_s").arg(pc).toStdString()] = double(firstSlices[pc]) / 1000;
    state.counters[QStringLiteral("pc%1_done_s").arg(pc).toStdString()] = double(drains[pc]) / 1000;
  }
  if (!popUps.isEmpty()) state.counters["popup_ms_longest"] = double(*std::max_element(popUps.cbegin(), popUps.cend()));
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) std::printf("load average at the end: %s", load.readAll().constData());
}
BENCHMARK(DrainFromTheSharesReturn)
    ->Args({0, 0, 0, 0})
    ->Args({0, 1, 0, 0})
    ->Args({0, 2, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({0, 1, 5, 0})
    ->Args({0, 1, 5, 8})
    ->Args({2, 1, 5, 0})
    ->Args({2, 1, 5, 8})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
