// How long the spool's slices hold the shared call log's lock while many
// calls wait and the share is slow: every other PC's write waits that long,
// so a slice stops taking calls after its time (CallRecorder::kSliceTime)
// and commits, however many calls still wait behind it.
#include "bench/spooled_calls.h"
#include "callmark/calls/call_recorder.h"
#include "foundation/tables/table_openers.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/support/program_start.h"
#include "tests/support/share_mount.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

class SliceHoldTest : public CallmarkTest {};

// The load average of the last minute; 0 when it cannot be read.
double loadAverage() {
  QFile load(QStringLiteral("/proc/loadavg"));
  return load.open(QIODevice::ReadOnly) ? load.readLine().split(' ').value(0).toDouble() : 0;
}

// 400 calls waiting, the log on a share that takes 15 ms more for each
// read and write: while the spool drains, another PC that locks the log a
// few milliseconds apart waits at most the slice's time and its commit for
// it (within 1 s; 1.5 s on a machine loaded beyond its cores), never the
// time a slice of a hundred calls takes through such a share (about 1.8 s).
TEST_F(SliceHoldTest, ASliceHoldsTheLogNoLongerThanItsTimeAndItsCommitWhileManyCallsWait) {
  constexpr int kWaiting = 400;
  createCallerTables();
  ShareMount share(QDir(home()).absolutePath(), root() + QStringLiteral("/share"), 0.015);
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  const QString mount = root() + QStringLiteral("/share");
  dbf::Table log;
  xOpenSLCIDT(mount, log, true, false);
  QTemporaryDir pc;
  CallSpool spool(pc.path() + QStringLiteral("/CIDSPOOL"));
  spoolCalls(spool, QStringLiteral("hold"), kWaiting);
  CallRecorder recorder(log, {});
  recorder.setSpool(&spool);

  QProcess otherPc;
  otherPc.start(QStringLiteral(CALL_LOG_WRITER),
                {mount + QStringLiteral("/SLCIDT.DBF"), QStringLiteral("probe"), QStringLiteral("12000")});
  ASSERT_EQ(readyLineOf(otherPc, "the other PC probing the log"), "ready");
  int slices = 0;
  while (recorder.waitingCalls() > 0 && otherPc.state() == QProcess::Running) {
    recorder.writeSpooled();
    ++slices;
  }
  const qsizetype left = recorder.waitingCalls();
  ASSERT_TRUE(otherPc.waitForFinished(60'000));
  const QByteArray answer = otherPc.readAllStandardOutput().trimmed();
  ASSERT_TRUE(answer.startsWith("longest ")) << answer.toStdString();
  const qint64 longest = answer.mid(8).toLongLong();
  const bool loaded = loadAverage() > QThread::idealThreadCount();
  std::printf("%d slices, %lld calls written, the other PC waited %lld ms at most for the log (load %.1f)\n", slices,
              qint64(kWaiting - left), longest, loadAverage());
  EXPECT_GT(slices, 1);
  EXPECT_LT(longest, loaded ? 1500 : 1000) << (loaded ? "a loaded machine: 1.5 s" : "a quiet machine: 1 s");
}

}  // namespace
