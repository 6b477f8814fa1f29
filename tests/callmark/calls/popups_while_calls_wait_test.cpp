// A PC whose calls cannot go into the log (its share gone, or another PC
// holding the log's table lock) keeps them, and shows each new one as fast
// with a thousand calls waiting as with none.
#include "tests/callmark/calls/pcs_on_one_folder.h"
#include "tests/support/share_mount.h"

#include <QThread>

namespace {

class PopupsWhileCallsWaitTest : public PcsOnOneFolderTest {};

// The pop-ups of the calls that come, one every 200 ms: "NUMBER MS" lines of
// the PC, number -> milliseconds after the call reached it.
QMap<QString, int> popupTimes(CallmarkPc& pc) {
  QMap<QString, int> times;
  for (const QString& line : pc.run("popups")) times.insert(line.section(u' ', 0, 0), line.section(u' ', 1).toInt());
  return times;
}

// (The share gone / another PC holding the log's table lock) x (no call
// waiting / 1,000 waiting): ten calls, one every 200 ms, each pop up within
// half a second of reaching the PC (a second on a machine loaded beyond its
// cores); once the log takes calls again every call is in it once.
TEST_F(PopupsWhileCallsWaitTest, EachCallPopsUpAsFastWithAThousandWaitingAsWithNone) {
  const struct {
    const char* what;
    bool lockHeld;  // else the share is gone
  } cases[] = {{"the share gone", false}, {"the log's table lock held elsewhere", true}};
  const QString folder = QDir(home()).absolutePath();
  ShareMount share(folder, root() + QStringLiteral("/share"));
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  pcsDataFolder = root() + QStringLiteral("/share");
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    SerialLinePair box(root(), QStringLiteral("box-waiting%1").arg(kind));
    ASSERT_TRUE(box.ready());
    setUpPc(0, box);
    CallmarkPc pc(pcHome(0), true);
    ASSERT_TRUE(pc.answer().isEmpty());
    QProcess otherPc;
    if (c.lockHeld) {
      otherPc.start(QStringLiteral(CALL_LOG_WRITER), {pcsDataFolder + QStringLiteral("/SLCIDT.DBF"), QStringLiteral("lock"),
                                                      QStringLiteral("600000")});
      ASSERT_EQ(readyLineOf(otherPc, "the other PC's lock on the call log"), "locked");
    } else {
      share.goAway();
    }

    const bool loaded = loadAverage() > QThread::idealThreadCount();
    const int boundMs = loaded ? 1000 : 500;
    QStringList numbers;
    for (const int waiting : {0, 1000}) {
      SCOPED_TRACE(waiting);
      const int before = int(numbers.size());
      for (int call = 0; call < waiting - before; ++call) {
        numbers << QStringLiteral("0316%1%2").arg(kind).arg(numbers.size(), 5, 10, QChar(u'0'));
        box.write(callFrame(numbers.last()));
        if (call % 50 == 49) waitUntil([] { return false; }, 100);
      }
      ASSERT_TRUE(waitUntil([&] { return pc.ask("waiting") == QString::number(numbers.size()); }, 180'000))
          << pc.ask("waiting").toStdString() << " of " << numbers.size() << " waiting";
      QStringList timed;
      for (int call = 0; call < 10; ++call) {
        numbers << QStringLiteral("0317%1%2").arg(kind).arg(numbers.size(), 5, 10, QChar(u'0'));
        timed << numbers.last();
        box.write(callFrame(numbers.last()));
        waitUntil([] { return false; }, 200);
      }
      waitUntil([&] { return popupTimes(pc).contains(timed.last()); }, 10'000);
      const QMap<QString, int> times = popupTimes(pc);
      int slowest = 0;
      for (const QString& number : timed) {
        EXPECT_TRUE(times.contains(number)) << number.toStdString() << " not shown";
        slowest = std::max(slowest, times.value(number));
      }
      std::printf("%s, %d calls waiting: the slowest of ten pop-ups %d ms after its call came (load %.1f)\n", c.what,
                  waiting, slowest, loadAverage());
      EXPECT_LT(slowest, boundMs) << (loaded ? "a loaded machine: 1 s" : "a quiet machine: 0.5 s");
    }

    if (c.lockHeld) {
      otherPc.kill();
      otherPc.waitForFinished();
    } else {
      share.comeBack();
    }
    EXPECT_TRUE(waitUntil([&] { return pc.ask("waiting") == u"0"; }, 180'000)) << pc.ask("waiting").toStdString();
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
  }
}

}  // namespace
