// Run under a window manager (with_window_manager.sh): two PCs, each a
// callmark process of its own with a caller-ID box on a serial line
// (socat), logging into one data folder that goes away for a while, as a
// network share does, or whose log another PC holds locked, as a share
// that stalls does.
#include "tests/callmark/calls/pcs_on_one_folder.h"
#include "foundation/tables/table_openers.h"
#include "office/backup/folder_users.h"
#include "tests/support/loopback_form_host.h"
#include "tests/support/process_figures.h"
#include "tests/support/program_start.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/serial_line_pair.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {

// How the data folder fails. The test runs as root, for whom no file mode
// keeps a folder from being read or written: the folder is really taken
// away (renamed, a dangling link left at its path) or really made
// read-only (a read-only bind mount of itself).
struct Outage {
  const char* what;
  QStringList takeAway;  // commands, with %1 the data folder
  QStringList giveBack;
  // The poll of the PC without calls fails while it lasts.
  bool pollFails;
  // The first PC's program is killed while its calls wait, and started
  // again once the folder is back.
  bool firstPcKilled = false;
};

class DataFolderOutageTest : public PcsOnOneFolderTest {};

// A start on a call log of 5,000 calls: the grid loads the index's newest
// rows in runs and sizes its columns from memory, so a call that comes as
// the program starts is in the log within 5 seconds of the start on a quiet
// machine (within 20 on one loaded above its cores, as CI's may be; the
// message says which bound held), and the start reads the log in runs, not
// a row or a cell at a time.
TEST_F(DataFolderOutageTest, AStartOnALogOf5000CallsLogsTheFirstCallWithinSeconds) {
  {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.setExclusive(true);
    log.open();
    log.setFastMode(true);
    for (int n = 0; n < 5000; ++n) {
      log.append();
      log.setText(u"CIDDATE", QStringLiteral("2024.03.%1").arg(1 + n / 1000, 2, 10, QChar(u'0')));
      log.setText(u"CIDTIME", QStringLiteral("%1:%2").arg(n / 60 % 24, 2, 10, QChar(u'0')).arg(n % 60, 2, 10, QChar(u'0')));
      log.setText(u"CIDDATA", QStringLiteral("0317%1").arg(n, 6, 10, QChar(u'0')));
      log.setText(u"CIDSNUM", QStringLiteral("s%1").arg(n));
      log.setText(u"CIDMEMO", QStringLiteral(" 고 객 명: 김구직\r\n"));
    }
  }
  dbf::Table opened;  // builds the index, as the opener does
  xOpenSLCIDT(dataFolder(), opened, false, false);
  opened.close();
  SerialLinePair box(root(), QStringLiteral("box-start"));
  ASSERT_TRUE(box.ready());
  setUpPc(0, box);

  const bool loaded = loadAverage() > QThread::idealThreadCount();
  const int boundMs = loaded ? 20'000 : 5'000;
  QElapsedTimer sinceStart;
  sinceStart.start();
  CallmarkPc pc(pcHome(0), true);
  ASSERT_TRUE(pc.answer().isEmpty());
  box.write(callFrame(QStringLiteral("0317775000")));
  EXPECT_TRUE(waitUntil([&] { return loggedNumbers().contains(QStringLiteral("0317775000")); }, 30'000));
  // The start's reads: a read per row of the log would be over 5,000.
  const qint64 reads = processIoFigure("syscr:", pc.processId());
  EXPECT_LT(reads, 5'000);
  EXPECT_LT(sinceStart.elapsed(), boundMs)
      << (loaded ? "a loaded machine (load average above the cores): 20 s" : "a quiet machine: 5 s");
  std::printf("first call logged %lld ms after the start, %lld reads (load average %.1f)\n",
              qint64(sinceStart.elapsed()), reads, loadAverage());
}

// Twenty calls come in on two PCs' boxes while the data folder is away or
// read-only: each PC keeps its ten, tells how many wait (never in a box),
// and once the folder is back writes them: the log holds every call once,
// and both grids show all twenty once each, the other PC's calls brought
// by a poll that failed meanwhile and went on. A program killed while its
// calls wait writes them at its next start.
TEST_F(DataFolderOutageTest, TwentyCallsOnTwoPcsAreLoggedOnceEachWhileTheDataFolderIsAwayOrReadOnly) {
  const QList<Outage> outages{
      {"moved away, a dangling link in its place",
       {QStringLiteral("mv %1 %1.away"), QStringLiteral("ln -s %1.gone %1")},
       {QStringLiteral("rm %1"), QStringLiteral("mv %1.away %1")},
       true},
      {"read-only",
       {QStringLiteral("mount --bind %1 %1"), QStringLiteral("mount -o remount,bind,ro %1")},
       // Writable again at once, handles the programs hold open included;
       // the bind itself goes when they let go of it.
       {QStringLiteral("mount -o remount,bind,rw %1"), QStringLiteral("umount -l %1")},
       false},
      {"moved away, the first PC's program killed meanwhile",
       {QStringLiteral("mv %1 %1.away")},
       {QStringLiteral("mv %1.away %1")},
       true,
       true},
  };
  const QString folder = QDir(home()).absolutePath();
  for (qsizetype kind = 0; kind < outages.size(); ++kind) {
    const Outage& outage = outages[kind];
    SCOPED_TRACE(outage.what);
    std::array<std::unique_ptr<SerialLinePair>, 2> boxes;
    for (int pc = 0; pc < 2; ++pc) {
      boxes[pc] = std::make_unique<SerialLinePair>(root(), QStringLiteral("box%1-%2").arg(kind).arg(pc));
      ASSERT_TRUE(boxes[pc]->ready());
      setUpPc(pc, *boxes[pc]);
    }
    // Both PCs start at the same moment, as an office's do in the morning:
    // the first start builds the tables' indexes while the other waits.
    auto firstPc = std::make_unique<CallmarkPc>(pcHome(0), true);
    CallmarkPc second(pcHome(1), true);
    for (CallmarkPc* pc : {firstPc.get(), &second}) ASSERT_TRUE(pc->answer().isEmpty());
    CallmarkPc& first = *firstPc;

    if (!runAll(outage.takeAway, folder)) {
      std::printf("skipped \"%s\": this machine cannot take the folder away so\n", outage.what);
      continue;
    }
    const QStringList numbers = callInTurn(boxes, QStringLiteral("03177%1").arg(kind), 20, 150);
    const bool kept = waitUntil([&] { return first.ask("waiting") == u"10" && second.ask("waiting") == u"10"; }, 20000);
    const QString waiting = first.ask("waiting") + QStringLiteral(" and ") + second.ask("waiting");
    const QString firstStatus = first.ask("status");
    const QString secondStatus = second.ask("status");
    if (outage.firstPcKilled) firstPc->kill();
    ASSERT_TRUE(runAll(outage.giveBack, folder));
    if (outage.firstPcKilled) {
      firstPc = std::make_unique<CallmarkPc>(pcHome(0), true);
      ASSERT_TRUE(firstPc->answer().isEmpty());
    }
    ASSERT_TRUE(kept) << waiting.toStdString() << " waiting";
    EXPECT_TRUE(firstStatus.contains(QStringLiteral("수신내역 10건을 이 PC에 보관하고 있습니다")) ||
                firstStatus.contains(QStringLiteral("수신내역을 읽지 못했습니다")))
        << firstStatus.toStdString();
    // The status line holds the latest news: the failed read of the other
    // PC's calls, or this PC's own calls kept since (what it read then is
    // checked below, by both grids showing every call).
    if (outage.pollFails) {
      EXPECT_TRUE(secondStatus.contains(QStringLiteral("수신내역을 읽지 못했습니다")) ||
                  secondStatus.contains(QStringLiteral("수신내역 10건을 이 PC에 보관하고 있습니다")))
          << secondStatus.toStdString();
    }

    CallmarkPc& last = *firstPc;  // the first PC's program as it runs now
    EXPECT_TRUE(waitUntil([&] { return last.ask("waiting") == u"0" && second.ask("waiting") == u"0"; }, 60000));
    // Both grids end with the twenty calls, whichever PC logged them.
    const auto shown = [&](CallmarkPc& pc) {
      const QStringList grid = pc.run("grid");
      return std::all_of(numbers.cbegin(), numbers.cend(), [&](const QString& number) { return grid.contains(number); });
    };
    EXPECT_TRUE(waitUntil([&] { return shown(last) && shown(second); }, 40000));
    const QStringList inLog = loggedNumbers();
    const QMap<QString, int> logged = counted(inLog);
    for (const QString& number : numbers) EXPECT_EQ(logged.value(number), 1) << number.toStdString();
    expectEachPcsCallsInOrder(numbers);
    QStringList grids;
    for (CallmarkPc* pc : {&last, &second}) {
      const QMap<QString, int> inGrid = counted(pc->run("grid"));
      for (const QString& number : numbers) EXPECT_EQ(inGrid.value(number), 1) << number.toStdString();
      grids << QString::number(std::count_if(numbers.cbegin(), numbers.cend(),
                                             [&](const QString& number) { return inGrid.value(number) == 1; }));
    }
    const auto callsLogged = [&](auto times) {
      return std::count_if(numbers.cbegin(), numbers.cend(), [&](const QString& number) { return times(logged.value(number)); });
    };
    std::printf("%s: %lld calls, %lld logged once, %lld lost, %lld doubled; shown once in the grids: %s\n", outage.what,
                qint64(numbers.size()), qint64(callsLogged([](int n) { return n == 1; })),
                qint64(callsLogged([](int n) { return n == 0; })), qint64(callsLogged([](int n) { return n > 1; })),
                qPrintable(grids.join(QStringLiteral(" and "))));
    EXPECT_EQ(last.ask("waiting"), QStringLiteral("0"));
  }
}

// Started while the data folder is away, each program comes up with no
// box, its box's port open: every call is kept on its PC and shown, the
// status line says the folder is away, and once it is back every call is
// written once, in the order it came, also by a program killed and started
// again meanwhile.
TEST_F(DataFolderOutageTest, StartedWhileTheDataFolderIsAwayEveryCallIsKeptAndWrittenOnceItIsBack) {
  const struct {
    const char* what;
    bool firstPcRestarted;
  } cases[] = {
      {"started while the folder is away", false},
      {"started while it is away, the first PC's program killed and started again before it is back", true},
  };
  const QString folder = QDir(home()).absolutePath();
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    auto boxes = twoPcs(QStringLiteral("away%1").arg(kind));
    ASSERT_TRUE(runAll({QStringLiteral("mv %1 %1.away"), QStringLiteral("ln -s %1.gone %1")}, folder));
    auto first = std::make_unique<CallmarkPc>(pcHome(0), true);
    CallmarkPc second(pcHome(1), true);
    for (CallmarkPc* pc : {first.get(), &second}) {
      ASSERT_TRUE(pc->answer().isEmpty());  // up, and no box
      EXPECT_TRUE(pc->ask("status").contains(QStringLiteral("데이터 폴더에 연결하지 못했습니다")))
          << pc->ask("status").toStdString();
    }
    const QStringList numbers = callInTurn(boxes, QStringLiteral("03188%1").arg(kind), 20, 150);
    const bool kept =
        waitUntil([&] { return first->ask("waiting") == u"10" && second.ask("waiting") == u"10"; }, 20000);
    if (c.firstPcRestarted) {
      first->kill();
      first = std::make_unique<CallmarkPc>(pcHome(0), true);
      ASSERT_TRUE(first->answer().isEmpty());
      EXPECT_EQ(first->ask("waiting"), QStringLiteral("10"));  // the ended run's calls, taken in
    }
    EXPECT_TRUE(shownOnce(*first, callsOf(0, numbers)));  // waiting in its grid
    ASSERT_TRUE(runAll({QStringLiteral("rm %1"), QStringLiteral("mv %1.away %1")}, folder));
    ASSERT_TRUE(kept) << first->ask("waiting").toStdString() << " and " << second.ask("waiting").toStdString();

    EXPECT_TRUE(waitUntil([&] { return first->ask("waiting") == u"0" && second.ask("waiting") == u"0"; }, 60000));
    expectBothShowOnce(*first, second, numbers, 40000);
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
    expectEachPcsCallsInOrder(numbers);
    // Both programs mark the folder once it is back, so a restore names them.
    EXPECT_EQ(folderUsers(folder).size(), 2);
  }
}

// Another PC locks the call log against writers for six seconds, as a
// share that stalls holds every write: a write waits for it all along, or
// gives up after a short wait and is tried again. Each call is kept on the
// PC's disk the moment it comes, stamped with that moment, while the
// program waits; none is lost when the program is killed meanwhile, and
// each is logged once, at the minute it came.
TEST_F(DataFolderOutageTest, CallsAreKeptAndStampedAsTheyComeWhileTheLogIsLockedElsewhere) {
  const struct {
    const char* what;
    int lockTimeoutMs;
    bool killed;
  } cases[] = {
      {"a write waits for the lock all along", 20000, false},
      {"each write gives up after half a second and is tried again", 500, false},
      {"the program killed while its write waits", 20000, true},
  };
  constexpr int kLockedMs = 6000;
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    SerialLinePair box(root(), QStringLiteral("stall%1").arg(kind));
    ASSERT_TRUE(box.ready());
    setUpPc(0, box);
    const QStringList options{QStringLiteral("--lock-timeout"), QString::number(c.lockTimeoutMs)};
    auto pc = std::make_unique<CallmarkPc>(pcHome(0), true, options);
    ASSERT_TRUE(pc->answer().isEmpty());

    QProcess otherPc;
    otherPc.start(QStringLiteral(CALL_LOG_WRITER), {dataPath(QStringLiteral("SLCIDT.DBF")), QStringLiteral("lock"),
                                                    QString::number(kLockedMs)});
    ASSERT_EQ(readyLineOf(otherPc, "the other PC's hold on the call log"), "locked");
    QStringList numbers;
    QMap<QString, QDateTime> sent;
    for (int call = 0; call < 6; ++call) {
      numbers << QStringLiteral("03199%1%2").arg(kind).arg(call, 4, 10, QChar(u'0'));
      sent.insert(numbers.last(), QDateTime::currentDateTime());
      box.write(callFrame(numbers.last()));
      waitUntil([] { return false; }, 400);
    }
    // The log is still locked: every call is on the PC's disk already,
    // stamped when it came, not when the program got to it.
    waitUntil([&] { return keptOn(0).size() == numbers.size(); }, 1500);
    const QMap<QString, QDateTime> kept = keptOn(0);
    ASSERT_EQ(otherPc.state(), QProcess::Running) << "the lock went before the calls were looked at";
    EXPECT_EQ(kept.size(), numbers.size());
    for (const QString& number : numbers) {
      const qint64 late = sent.value(number).msecsTo(kept.value(number));
      EXPECT_TRUE(late >= 0 && late < 1500) << number.toStdString() << " kept " << late << " ms after it came";
    }
    if (c.killed) pc->kill();
    otherPc.waitForFinished(kLockedMs + 5000);
    if (c.killed) {
      pc = std::make_unique<CallmarkPc>(pcHome(0), true, options);
      ASSERT_TRUE(pc->answer().isEmpty());
    }
    EXPECT_TRUE(waitUntil([&] { return pc->ask("waiting") == u"0"; }, 30000)) << pc->ask("status").toStdString();
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
    waitUntil([&] { return shownOnce(*pc, numbers); }, 10000);
    EXPECT_TRUE(shownOnce(*pc, numbers));
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    for (log.goTop(); !log.eof(); log.skip()) {
      const QString number = log.text(u"CIDDATA").trimmed();
      if (!kept.contains(number)) continue;
      EXPECT_EQ(log.text(u"CIDDATE") + u' ' + log.text(u"CIDTIME"),
                kept.value(number).toString(QStringLiteral("yyyy.MM.dd HH:mm")))
          << number.toStdString();
    }
  }
}

// Two PCs with the away notifier on, each with its own box, poll each
// other's calls: every call's notice reaches the SMS provider once, sent by
// the PC that took the call, also when the data folder was away while the
// calls came and the polls brought them all at once after.
TEST_F(DataFolderOutageTest, TwoPcsWithTheAwayNotifierSendOneNoticePerCall) {
  LoopbackFormHost provider({{QStringLiteral("/csmember/Login_proc.asp"), QStringLiteral("1|cid-7")},
                             {QStringLiteral("/csmember/CashCheck_proc.asp"), QStringLiteral("1|100000.00|18.00|45.00|200.00|0")},
                             {QStringLiteral("/csmember/SendMsg_Proc.asp"), QStringLiteral("1|OK|0")}});
  const QString folder = QDir(home()).absolutePath();
  const struct {
    const char* what;
    bool folderAway;
  } cases[] = {
      {"the data folder there", false},
      {"the data folder away while the calls come", true},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    auto boxes = twoPcs(QStringLiteral("notice%1").arg(kind),
                        QStringLiteral("[SMS]\r\nSMS=5\r\nUser5ID=office5\r\nMunjaneSite=") + provider.site() +
                            QStringLiteral("\r\n"),
                        QStringLiteral("OKCALL=Y\r\nMYCALL=010-9999-0000\r\n"));
    for (int pc = 0; pc < 2; ++pc)
      SecretStore(pcHome(pc) + QStringLiteral("LOG")).setValue(QStringLiteral("SmsUser5PASS"), QStringLiteral("pw5"));
    CallmarkPc first(pcHome(0), true), second(pcHome(1), true);
    for (CallmarkPc* pc : {&first, &second}) ASSERT_TRUE(pc->answer().isEmpty());
    provider.forget();
    if (c.folderAway) { ASSERT_TRUE(runAll({QStringLiteral("mv %1 %1.away")}, folder)); }
    const QStringList numbers = callInTurn(boxes, QStringLiteral("03177%1").arg(kind + 5), 10, 300);
    if (c.folderAway) {
      EXPECT_TRUE(waitUntil([&] { return first.ask("waiting") == u"5" && second.ask("waiting") == u"5"; }, 20000));
      ASSERT_TRUE(runAll({QStringLiteral("mv %1.away %1")}, folder));
    }
    expectBothShowOnce(first, second, numbers, 40000);
    waitUntil([] { return false; }, 4000);  // two polls more: a notice sent late would be in by now
    QMap<QString, int> notices;
    for (const LoopbackFormHost::Request& request : provider.requests()) {
      if (request.path != u"/csmember/SendMsg_Proc.asp") continue;
      EXPECT_EQ(request.value("sRecv"), "010-9999-0000");
      // The caller's number as it went, form-encoded ("031+-775-0000").
      ++notices[QString::fromLatin1(request.value("sSend")).remove(u'-').remove(u'+')];
    }
    qint64 once = 0, none = 0, more = 0;
    for (const QString& number : numbers) {
      const int sent = notices.value(number);
      EXPECT_EQ(sent, 1) << number.toStdString();
      (sent == 1 ? once : sent == 0 ? none : more) += 1;
    }
    std::printf("%s: %lld calls, %lld notices once, %lld none, %lld more than once\n", c.what, qint64(numbers.size()),
                once, none, more);
  }
}

// A program stopped while it writes a kept call, with the row in the log
// still blank or already whole: no PC's grid shows a blank row, and once
// the program runs again the call is in the log once and the blank row is
// gone.
TEST_F(DataFolderOutageTest, AProgramStoppedWhileItWritesACallLeavesNoBlankRowNorADouble) {
  const struct {
    const char* what;
    const char* stopAt;
  } cases[] = {
      {"stopped with the row appended, its slice not yet made", "log.appended"},
      {"stopped with the row whole, the call still kept", "log.written"},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(cases)); ++kind) {
    const auto& c = cases[kind];
    SCOPED_TRACE(c.what);
    auto boxes = twoPcs(QStringLiteral("stop%1").arg(kind));
    auto first = std::make_unique<CallmarkPc>(pcHome(0), true, QStringList{}, QString::fromLatin1(c.stopAt));
    CallmarkPc second(pcHome(1), true);
    for (CallmarkPc* pc : {first.get(), &second}) ASSERT_TRUE(pc->answer().isEmpty());
    const QStringList numbers{QStringLiteral("03166%10001").arg(kind), QStringLiteral("03166%10002").arg(kind)};
    boxes[0]->write(callFrame(numbers[0]));
    ASSERT_TRUE(first->ended(10000));
    // The other PC's polls pass over the blank row.
    waitUntil([] { return false; }, 4000);
    const QStringList grid = second.run("grid");
    EXPECT_FALSE(grid.contains(QString())) << grid.join(u',').toStdString();
    // Its slice is one update of the log, never made: not even a blank row.
    if (std::string_view(c.stopAt) == "log.appended") { EXPECT_EQ(blankRows(), 0); }

    first = std::make_unique<CallmarkPc>(pcHome(0), true);
    ASSERT_TRUE(first->answer().isEmpty());
    boxes[0]->write(callFrame(numbers[1]));
    EXPECT_TRUE(waitUntil([&] { return first->ask("waiting") == u"0"; }, 20000));
    expectBothShowOnce(*first, second, numbers, 20000);
    EXPECT_EQ(blankRows(), 0);
    EXPECT_TRUE(eachLoggedOnce(c.what, numbers));
  }
}

}  // namespace
