// Run under a window manager (with_window_manager.sh): two PCs, each a
// callmark process of its own with a caller-ID box on a serial line
// (socat), logging into one data folder that goes away for a while, as a
// network share does.
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/callmark_pc_process.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/serial_line_pair.h"

#include <QDir>
#include <QFile>
#include <QMap>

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

bool runAll(const QStringList& commands, const QString& folder) {
  for (const QString& command : commands) {
    const auto [status, output] = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.arg(folder)});
    if (status != 0) {
      std::printf("%s: %s\n", qPrintable(command.arg(folder)), qPrintable(output));
      return false;
    }
  }
  return true;
}

class DataFolderOutageTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
  }

  // The program folder of PC pc: its box on COM1, the data folder home().
  QString pcHome(int pc) const { return root() + QStringLiteral("/pc%1/").arg(pc); }
  void setUpPc(int pc, const SerialLinePair& box) {
    writeFile(pcHome(pc) + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=") + home() + QStringLiteral("\r\n[PORTS]\r\nCOM1=") + box.portPath() +
                  QStringLiteral("\r\n"));
    // The USB box (8), on COM1 only.
    writeFile(pcHome(pc) + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=8\r\nCIDP1=Y\r\n"));
    SecretStore(pcHome(pc) + QStringLiteral("LOG")).setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  }

  // A call on line 1 of the USB box.
  static QByteArray callFrame(const QString& number) {
    return QByteArray("\x02") + "1I" + number.leftJustified(20).toLatin1() + QByteArray("\x03");
  }

  // The numbers of the log's rows in the order they were written.
  QStringList loggedNumbers() const {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    QStringList numbers;
    for (log.goTop(); !log.eof(); log.skip()) numbers << log.text(QStringLiteral("CIDDATA")).trimmed();
    return numbers;
  }

  static QMap<QString, int> counted(const QStringList& numbers) {
    QMap<QString, int> counts;
    for (const QString& number : numbers) ++counts[number];
    return counts;
  }
};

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
    QStringList numbers;
    for (int call = 0; call < 20; ++call) {
      numbers << QStringLiteral("03177%1%2").arg(kind).arg(call, 4, 10, QChar(u'0'));
      boxes[call % 2]->write(callFrame(numbers.last()));
      waitUntil([] { return false; }, 150);
    }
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
    if (outage.pollFails)
      EXPECT_TRUE(secondStatus.contains(QStringLiteral("수신내역을 읽지 못했습니다")) ||
                  secondStatus.contains(QStringLiteral("수신내역 10건을 이 PC에 보관하고 있습니다")))
          << secondStatus.toStdString();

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
    // Each PC's calls in the log in the order they came to its box.
    for (int pc = 0; pc < 2; ++pc) {
      QStringList came, written;
      for (qsizetype call = pc; call < numbers.size(); call += 2) came << numbers[call];
      for (const QString& number : inLog)
        if (came.contains(number)) written << number;
      EXPECT_EQ(written, came) << "PC " << pc;
    }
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

}  // namespace
