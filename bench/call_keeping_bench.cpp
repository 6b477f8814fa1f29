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
// The figure to meet: N = 10,000 within twice N = 0.
#include "callmark/calls/call_intake.h"
#include "callmark/calls/call_recorder.h"
#include "callmark/calls/call_spool.h"
#include "platform/dbf/table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

}  // namespace
