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
//   DrainThroughAShare/M: four PCs, each a process of its own with 900
//     calls kept while the data folder was away (3,600 in all, six minutes
//     at ten calls a second), write them into one call log reached through
//     a FUSE pass-through of the folder (bindfs), as the call window does
//     once the folder is back: a slice after another, a pause when a slice
//     meets another PC's at the log's lock (M = 0), or, as the window did
//     before, that lock taken as a failure and the next slice put off by
//     the failures' back-off (M = 1). Skipped where bindfs cannot mount.
//
// The figures to meet: N = 10,000 within twice N = 0; the 3,600 calls of
// M = 0 written within 30 seconds of the start.
#include "bench/spooled_calls.h"
#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/call_spool.h"
#include "callmark/carriers/reconnect_back_off.h"
#include "foundation/tables/table_layouts.h"
#include "foundation/tables/table_openers.h"
#include "platform/dbf/table.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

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

// A data folder mounted through bindfs at mount for the length of the
// object; mounted() is false where it cannot be (no bindfs, no FUSE).
struct SharedFolder {
  QTemporaryDir root;
  QString backing = root.path() + QStringLiteral("/server");
  QString mount = root.path() + QStringLiteral("/share");
  bool mounted = false;

  SharedFolder() {
    QDir().mkpath(backing);
    QDir().mkpath(mount);
    mounted = QProcess::execute(QStringLiteral("bindfs"), {backing, mount}) == 0;
  }
  ~SharedFolder() {
    if (mounted) QProcess::execute(QStringLiteral("umount"), {mount});
  }
};

// One PC's drain, in a process of its own: its calls kept (then a byte to
// ready), then, once start reads the end of its pipe, written slice by
// slice. Exits 0 once
// its spool is empty, 1 when it is not within two minutes.
[[noreturn]] void drainAsOnePc(const QString& share, const QString& home, int pc, int ready, int start,
                               bool lockIsAFailure) {
  CallSpool spool(home + QStringLiteral("/CIDSPOOL%1").arg(pc));
  spoolCalls(spool, QStringLiteral("p%1-").arg(pc), kCallsEach);
  dbf::Table log;
  xOpenSLCIDT(share, log, true, false);
  CallRecorder recorder(log, {});
  recorder.setSpool(&spool);
  (void)::write(ready, "r", 1);
  char go = 0;
  (void)::read(start, &go, 1);  // the folder is back
  ReconnectBackOff backOff;
  QElapsedTimer took;
  took.start();
  while (recorder.waitingCalls() > 0 && took.elapsed() < 120'000) {
    const QString failure = recorder.writeSpooled();
    if (recorder.waitsItsTurn() && !lockIsAFailure) {
      backOff.reset();
      QThread::msleep(100);
    } else if (!failure.isEmpty() || recorder.waitsItsTurn()) {
      QThread::msleep(static_cast<unsigned long>(backOff.next().count()));
    } else {
      backOff.reset();
    }
  }
  ::_exit(recorder.waitingCalls() == 0 ? 0 : 1);
}

void DrainThroughAShare(benchmark::State& state) {
  SharedFolder folder;
  if (!folder.mounted) {
    state.SkipWithError("bindfs cannot mount here");
    return;
  }
  dbf::Table::create(folder.backing + QStringLiteral("/SLCIDT.DBF"), findTableLayout(u"SLCIDT.DBF")->fields);
  {
    dbf::Table built;  // the index, as the opener builds it
    xOpenSLCIDT(folder.mount, built, false, false);
  }
  int drained = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int start[2];
    int ready[2];
    if (::pipe(start) != 0 || ::pipe(ready) != 0) state.SkipWithError("no pipe");
    QList<pid_t> pcs;
    for (int pc = 0; pc < kPcs; ++pc) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(start[1]);
        drainAsOnePc(folder.mount, folder.root.path() + QStringLiteral("/run%1").arg(state.range(0)), pc, ready[1],
                     start[0], state.range(0) == 1);
      }
      pcs.append(child);
    }
    ::close(start[0]);
    ::close(ready[1]);
    char kept = 0;
    for (int pc = 0; pc < kPcs; ++pc) (void)::read(ready[0], &kept, 1);  // each PC has kept its calls
    ::close(ready[0]);
    state.ResumeTiming();
    ::close(start[1]);
    for (const pid_t child : pcs) {
      int status = 0;
      ::waitpid(child, &status, 0);
      drained += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  dbf::Table log;
  log.setTableName(folder.backing + QStringLiteral("/SLCIDT.DBF"));
  log.open();
  state.counters["pcs_drained"] = drained;
  state.counters["calls_logged"] = double(log.recordCount());
  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) std::printf("load average at the end: %s", load.readAll().constData());
}
BENCHMARK(DrainThroughAShare)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
