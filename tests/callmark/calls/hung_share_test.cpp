// A PC whose data folder is a share that hangs (every call waits, none
// fails, as a server or network that stops answering): the window's thread
// reaches nothing of the share, so each call pops up within a second and is
// kept on the PC's disk at once, however long the share hangs and whatever
// it hangs in; once the share answers again every call is in the log once.
// The share refuses and notes every call the program's window thread makes
// (share_mount.h), so a read or write of the share that runs there fails
// the test even where it would not hang. The PC holds a KT account's
// session too, whose mark it beats in the data folder throughout.
#include "tests/callmark/calls/pcs_on_one_folder.h"
#include "tests/callmark/carriers/fake_carrier_bridge.h"
#include "callmark/settings/raised_text.h"
#include "tests/support/share_mount.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

namespace {

class HungShareTest : public PcsOnOneFolderTest {};

// The share hung for 60 s (beyond the engine's wait for a lock) at the
// start (before the program starts), in the middle of a slice (at its first
// write into the log, the log's locks held) and while a caller's look-up
// reads the job seekers: the window comes up within seconds; each of the
// calls that come meanwhile, one every 5 s, pops up once within a second
// of reaching the PC (two on a machine loaded beyond its cores) and is on
// the PC's disk by then; the status line says what waits; once the share
// answers, each call is in the log once; and the window's thread made no
// call on the share throughout.
TEST_F(HungShareTest, EachCallPopsUpWithinASecondAndIsLoggedOnceWhateverTheShareHangsIn) {
  constexpr int kHungMs = 60'000;
  constexpr int kCallGapMs = 5'000;
  const struct {
    const char* what;
    const char* hangAt;  // "OP FILE": the share hangs at that call; empty: before the start
  } cases[] = {
      {"at the start", ""},
      {"in the middle of a slice", "write SLCIDT.DBF"},
      {"while a look-up reads the job seekers", "read ILM.DBF"},
  };
  const QString folder = QDir(home()).absolutePath();
  ShareMount share(folder, root() + QStringLiteral("/share"), 0, ShareMount::Guard::Ready);
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  pcsDataFolder = root() + QStringLiteral("/share");
  share.guardMainThreadOf(QFileInfo(QStringLiteral(CALLMARK_PC)).fileName());
  FakeCarrierBridge kt;
  kt.actAsAccount();
  kt.script(QStringLiteral("LOGIN"), {{QStringLiteral("200")}});
  const QString ktAccount = QStringLiteral("[KT]\r\nUserOK=Y\r\nUserID=%1\r\nBridge=%2\r\n")
                                .arg(raisedText(QStringLiteral("office1")), kt.address());
  const bool loaded = loadAverage() > QThread::idealThreadCount();
  const int boundMs = loaded ? 2000 : 1000;
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    SerialLinePair box(root(), QStringLiteral("box-hung%1").arg(kind));
    ASSERT_TRUE(box.ready());
    setUpPc(0, box, ktAccount);
    SecretStore secrets(pcHome(0) + QStringLiteral("LOG"));
    secrets.setValue(QStringLiteral("CallerKtAuthKey"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
    secrets.setValue(QStringLiteral("CallerKtPassword"), QStringLiteral("kt pw"));
    share.forgetGuardedCalls();
    const auto answering = qScopeGuard([&share] { share.endHang(); });
    const bool atStart = !*c.hangAt;
    if (atStart) share.hang();
    QElapsedTimer sinceStart;
    sinceStart.start();
    CallmarkPc pc(pcHome(0), true, atStart ? QStringList{QStringLiteral("--ready-at-window")} : QStringList{});
    ASSERT_TRUE(pc.answer(20'000).isEmpty()) << "the window waited for the share";
    const qint64 windowMs = sinceStart.elapsed();
    ASSERT_TRUE(waitUntil([&] { return kt.session() != 0; }, 10'000)) << "the KT line waited for the share";
    if (!atStart) share.hangAt(QString::fromLatin1(c.hangAt).section(u' ', 0, 0), QString::fromLatin1(c.hangAt).section(u' ', 1));

    QElapsedTimer hung;
    hung.start();
    QStringList numbers;
    QStringList late;
    for (int call = 0; hung.elapsed() < kHungMs - kCallGapMs; ++call) {
      // Each is looked up in the customer tables: the first call's look-up
      // is what hangs in the third case.
      numbers << QStringLiteral("03155%1%2").arg(kind).arg(call, 4, 10, QChar(u'0'));
      if (call % 2 == 0)
        box.write(callFrame(numbers.last()));
      else
        ASSERT_NE(kt.ring(numbers.last(), QStringLiteral("%1%2").arg(kind).arg(call),
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                  0)
            << "the KT call went onto the missed list";
      const bool shown = waitUntil([&] { return popupsOf(pc).contains(numbers.last()); }, boundMs);
      const bool kept = keptOn(0).contains(numbers.last()) || pc.ask("waiting") == u"0";
      if (!shown || !kept)
        late << numbers.last() + (shown ? QStringLiteral(": not on the PC's disk") : QStringLiteral(": not shown within the bound"));
      if (call == 0 && !atStart) {
        EXPECT_TRUE(waitUntil([&] { return share.hung(); }, 5'000)) << "the share never hung";
      }
      waitUntil([] { return false; }, kCallGapMs);
    }
    const QString status = pc.ask("status");
    EXPECT_TRUE(status.contains(QStringLiteral("끝나지 않았습니다")) && status.contains(QStringLiteral("이 PC에 보관")))
        << status.toStdString();
    share.endHang();

    const QMap<QString, QList<int>> popups = popupsOf(pc);
    int slowest = 0;
    for (const QString& number : numbers) {
      const QList<int> times = popups.value(number);
      if (!times.isEmpty()) slowest = std::max(slowest, times[0]);
      if (times.size() > 1) late << QStringLiteral("%1: %2 pop-ups").arg(number).arg(times.size());
    }
    std::printf("the share hung %s: the window %lld ms after the start, %lld calls, the slowest pop-up %d ms after its "
                "call came (load %.1f)\n",
                c.what, windowMs, qint64(numbers.size()), slowest, loadAverage());
    EXPECT_TRUE(late.isEmpty()) << "bound " << boundMs << " ms: " << late.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(waitUntil([&] { return pc.ask("waiting") == u"0"; }, 120'000)) << pc.ask("status").toStdString();
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
    EXPECT_TRUE(waitUntil([&] { return bool(shownOnce(pc, numbers)); }, 30'000)) << shownOnce(pc, numbers).message();
    EXPECT_EQ(share.guardedCalls(), QStringList()) << "calls the window's thread made on the share";
  }
}

}  // namespace
