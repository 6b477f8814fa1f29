// A PC of the office stopped (a laptop suspended, a program paused) while it
// holds a lock of the shared call log keeps no other PC's calls from their
// screens: each call pops up on its PC within a second, shown from the PC's
// spool, and goes into the log once the lock is let go, once. A lock held
// for seconds is named in the status line.
#include "tests/callmark/calls/pcs_on_one_folder.h"

#include <QThread>

#include <signal.h>

namespace {

// The PC that is stopped: a process of its own that takes a lock of the
// call log (the table's, as a slice being written holds it, or the index's,
// as a write in the middle of its update holds it) and is stopped with it
// held. It ends (its lock with it) when the object goes or end() is called.
class StoppedPc {
 public:
  StoppedPc(const QString& logPath, const QString& lock) {
    m_process.start(QStringLiteral(CALL_LOG_WRITER), {logPath, lock, QStringLiteral("600000")});
    m_stopped = readyLineOf(m_process, "the PC to stop") == "locked" && ::kill(pid_t(m_process.processId()), SIGSTOP) == 0;
  }
  ~StoppedPc() { end(); }
  StoppedPc(const StoppedPc&) = delete;
  StoppedPc& operator=(const StoppedPc&) = delete;

  bool stopped() const { return m_stopped; }
  // As the PC is turned off: its locks go with its process.
  void end() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
  }

 private:
  QProcess m_process;
  bool m_stopped = false;
};

class StoppedPcTest : public PcsOnOneFolderTest {};

// (A PC stopped holding: the log's table lock / its index's lock / none) x
// (the calls on one other PC / on two): eight calls, one every 250 ms, each
// pops up once on its PC within a second of reaching it (two on a machine
// loaded beyond its cores; the old way took half a second a call behind a
// table lock, and minutes behind the index's); the status line names the
// lock once it has been held five seconds; once the stopped PC is gone,
// every call is in the log once and in every grid once.
TEST_F(StoppedPcTest, EachCallPopsUpWithinASecondWhateverLockAStoppedPcHolds) {
  const struct {
    const char* what;
    const char* lock;  // empty: no PC stopped
    int pcsWithCalls;
  } cases[] = {
      {"the table lock held, calls on one PC", "lock", 1},
      {"the table lock held, calls on two PCs", "lock", 2},
      {"the index lock held, calls on one PC", "lock-index", 1},
      {"the index lock held, calls on two PCs", "lock-index", 2},
      {"no PC stopped, calls on one PC", "", 1},
      {"no PC stopped, calls on two PCs", "", 2},
  };
  const bool loaded = loadAverage() > QThread::idealThreadCount();
  const int boundMs = loaded ? 2000 : 1000;
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    std::vector<std::unique_ptr<SerialLinePair>> boxes;
    std::vector<std::unique_ptr<CallmarkPc>> pcs;
    for (int pc = 0; pc < c.pcsWithCalls; ++pc) {
      boxes.push_back(std::make_unique<SerialLinePair>(root(), QStringLiteral("stopped%1-%2").arg(kind).arg(pc)));
      ASSERT_TRUE(boxes.back()->ready());
      setUpPc(pc, *boxes.back());
      pcs.push_back(std::make_unique<CallmarkPc>(pcHome(pc), true));
    }
    for (const auto& pc : pcs) ASSERT_TRUE(pc->answer().isEmpty());
    std::optional<StoppedPc> stopped;
    if (*c.lock) {
      stopped.emplace(dataPath(QStringLiteral("SLCIDT.DBF")), QString::fromLatin1(c.lock));
      ASSERT_TRUE(stopped->stopped());
    }

    QStringList numbers;
    for (int call = 0; call < 8; ++call) {
      numbers << QStringLiteral("03155%1%2").arg(kind).arg(call, 4, 10, QChar(u'0'));
      boxes[call % boxes.size()]->write(callFrame(numbers.last()));
      waitUntil([] { return false; }, 250);
    }
    waitUntil([] { return false; }, boundMs);
    QStringList late;
    int slowest = 0;
    for (int call = 0; call < numbers.size(); ++call) {
      const QList<int> shown = popupsOf(*pcs[call % pcs.size()]).value(numbers[call]);
      if (!shown.isEmpty()) slowest = std::max(slowest, shown[0]);
      if (shown.isEmpty())
        late << numbers[call] + QStringLiteral(": not shown");
      else if (shown.size() != 1 || shown[0] > boundMs)
        late << QStringLiteral("%1: %2 pop-ups, the first %3 ms after it came").arg(numbers[call]).arg(shown.size()).arg(shown[0]);
    }
    std::printf("%s: the slowest pop-up %d ms after its call came (load %.1f)\n", c.what, slowest, loadAverage());
    EXPECT_TRUE(late.isEmpty()) << "bound " << boundMs << " ms (load " << loadAverage() << "): "
                                << late.join(QStringLiteral("; ")).toStdString();
    if (stopped) {
      EXPECT_TRUE(waitUntil([&] { return pcs[0]->ask("status").contains(QStringLiteral("잠그고 있습니다")); }, 10'000))
          << pcs[0]->ask("status").toStdString();
      EXPECT_TRUE(pcs[0]->ask("status").contains(QStringLiteral("SLCIDT"))) << pcs[0]->ask("status").toStdString();
      stopped->end();
    }

    EXPECT_TRUE(waitUntil([&] {
      return std::all_of(pcs.cbegin(), pcs.cend(), [](const auto& pc) { return pc->ask("waiting") == u"0"; });
    }, 30'000));
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
    waitUntil([&] { return std::all_of(pcs.cbegin(), pcs.cend(), [&](const auto& pc) { return bool(shownOnce(*pc, numbers)); }); },
              15'000);
    for (std::size_t pc = 0; pc < pcs.size(); ++pc) EXPECT_TRUE(shownOnce(*pcs[pc], numbers)) << "PC " << pc;
  }
}

}  // namespace
