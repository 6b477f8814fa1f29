#pragma once

// PCs of one office, each a callmark process of its own with a caller-ID
// box on a serial line (socat), logging into one data folder: the fixture
// of the tests that take the folder away, stop a PC or lock the log, and
// look at what each PC's grid and the log hold after.
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/callmark_pc_process.h"
#include "callmark/calls/blank_call_rows.h"
#include "tests/support/program_start.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/serial_line_pair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

// Runs each of commands through the shell, %1 standing for folder; false
// (the failing command and its output printed) at the first that fails.
inline bool runAll(const QStringList& commands, const QString& folder) {
  for (const QString& command : commands) {
    const auto [status, output] = runProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.arg(folder)});
    if (status != 0) {
      std::printf("%s: %s\n", qPrintable(command.arg(folder)), qPrintable(output));
      return false;
    }
  }
  return true;
}

// The load average of the last minute; 0 when it cannot be read.
inline double loadAverage() {
  QFile load(QStringLiteral("/proc/loadavg"));
  return load.open(QIODevice::ReadOnly) ? load.readLine().split(' ').value(0).toDouble() : 0;
}

class PcsOnOneFolderTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    createCallerTables();
  }

  // The program folder of PC pc: its box on COM1, the data folder home()
  // (as the PCs reach it: pcsDataFolder when set, a share of it).
  // userSettings and callerSettings go on to its SLUSER.INI and
  // SLCALLER.INI.
  QString pcHome(int pc) const { return root() + QStringLiteral("/pc%1/").arg(pc); }
  void setUpPc(int pc, const SerialLinePair& box, const QString& userSettings = {},
               const QString& callerSettings = {}) {
    writeFile(pcHome(pc) + QStringLiteral("LOG/SLUSER.INI"),
              QStringLiteral("[SERVER]\r\nServerName=") + (pcsDataFolder.isEmpty() ? home() : pcsDataFolder) +
                  QStringLiteral("\r\n[PORTS]\r\nCOM1=") + box.portPath() + QStringLiteral("\r\n") + userSettings);
    // The USB box (8), on COM1 only.
    writeFile(pcHome(pc) + QStringLiteral("LOG/SLCALLER.INI"),
              QStringLiteral("[SET]\r\nCIDIS=8\r\nCIDP1=Y\r\n") + callerSettings);
    SecretStore(pcHome(pc) + QStringLiteral("LOG")).setValue(kBackupReportSiteKey, QStringLiteral("http://127.0.0.1:1"));
  }

  // The boxes of two PCs, named after the case, each PC set up with its own.
  std::array<std::unique_ptr<SerialLinePair>, 2> twoPcs(const QString& tag, const QString& userSettings = {},
                                                        const QString& callerSettings = {}) {
    std::array<std::unique_ptr<SerialLinePair>, 2> boxes;
    for (int pc = 0; pc < 2; ++pc) {
      boxes[pc] = std::make_unique<SerialLinePair>(root(), QStringLiteral("box%1-%2").arg(tag).arg(pc));
      EXPECT_TRUE(boxes[pc]->ready());
      setUpPc(pc, *boxes[pc], userSettings, callerSettings);
    }
    return boxes;
  }

  // count calls on the two PCs' boxes in turn, the first PC's first, one
  // every gapMs: their numbers, prefix and the call's four digits.
  static QStringList callInTurn(std::array<std::unique_ptr<SerialLinePair>, 2>& boxes, const QString& prefix,
                                int count, int gapMs) {
    QStringList numbers;
    for (int call = 0; call < count; ++call) {
      numbers << prefix + QStringLiteral("%1").arg(call, 4, 10, QChar(u'0'));
      boxes[call % 2]->write(callFrame(numbers.last()));
      waitUntil([] { return false; }, gapMs);
    }
    return numbers;
  }
  // The calls of PC pc among those callInTurn made, in order.
  static QStringList callsOf(int pc, const QStringList& numbers) {
    QStringList calls;
    for (qsizetype call = pc; call < numbers.size(); call += 2) calls << numbers[call];
    return calls;
  }

  // Each PC's calls among those callInTurn made in the log in the order
  // they came to its box.
  void expectEachPcsCallsInOrder(const QStringList& numbers) const {
    const QStringList inLog = loggedNumbers();
    for (int pc = 0; pc < 2; ++pc) {
      const QStringList came = callsOf(pc, numbers);
      QStringList written;
      for (const QString& number : inLog)
        if (came.contains(number)) written << number;
      EXPECT_EQ(written, came) << "PC " << pc;
    }
  }

  // The calls a PC keeps on its disk, as their entries hold them:
  // received number -> the moment it reached the PC.
  QMap<QString, QDateTime> keptOn(int pc) const {
    QMap<QString, QDateTime> kept;
    const QDir spool(pcHome(pc) + QStringLiteral("LOG/CIDSPOOL"));
    for (const QString& name : spool.entryList({QStringLiteral("*.call")}, QDir::Files)) {
      QFile entry(spool.filePath(name));
      if (!entry.open(QIODevice::ReadOnly)) continue;
      const QJsonObject call = QJsonDocument::fromJson(entry.readAll()).object();
      kept.insert(call.value(u"received").toString(),
                  QDateTime::fromString(call.value(u"arrived").toString(), Qt::ISODateWithMs));
    }
    return kept;
  }

  // Each call's pop-up, as its PC told it ("NUMBER MS"): number -> the
  // milliseconds after the call reached the PC, each time it popped up.
  static QMap<QString, QList<int>> popupsOf(CallmarkPc& pc) {
    QMap<QString, QList<int>> popups;
    for (const QString& line : pc.run("popups")) popups[line.section(u' ', 0, 0)] << line.section(u' ', 1).toInt();
    return popups;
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

  // Rows of the log that hold no call and are not deleted.
  int blankRows() const {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    int blank = 0;
    for (log.goTop(); !log.eof(); log.skip()) blank += isBlankCallRow(log);
    return blank;
  }

  // Each of numbers in the log exactly once, the counts printed for the
  // record of the case; whether none was lost or doubled.
  bool eachLoggedOnce(const char* what, const QStringList& numbers) const {
    const QMap<QString, int> logged = counted(loggedNumbers());
    const auto callsLogged = [&](auto times) {
      return std::count_if(numbers.cbegin(), numbers.cend(), [&](const QString& number) { return times(logged.value(number)); });
    };
    const qint64 once = callsLogged([](int n) { return n == 1; });
    std::printf("%s: %lld calls, %lld logged once, %lld lost, %lld doubled\n", what, qint64(numbers.size()), once,
                qint64(callsLogged([](int n) { return n == 0; })), qint64(callsLogged([](int n) { return n > 1; })));
    return once == numbers.size();
  }

  // Each of numbers once in the PC's grid, and no row without a call; a
  // failure tells what the grid held: its rows, the numbers it showed never
  // or more than once, and its blank rows.
  static testing::AssertionResult shownOnce(CallmarkPc& pc, const QStringList& numbers) {
    const QStringList grid = pc.run("grid");
    const QMap<QString, int> shown = counted(grid);
    QStringList faults;
    for (const QString& number : numbers)
      if (const int times = shown.value(number); times != 1) faults << QStringLiteral("%1 %2 times").arg(number).arg(times);
    if (const int blank = shown.value(QString()); blank > 0) faults << QStringLiteral("%1 blank rows").arg(blank);
    if (faults.isEmpty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << grid.size() << " rows in the grid, " << numbers.size() << " calls: "
                                       << faults.join(QStringLiteral(", ")).toStdString();
  }

  // Waits up to ms for both PCs' grids to show each of numbers once; a
  // failure names the PC and what its grid held at the end.
  static void expectBothShowOnce(CallmarkPc& first, CallmarkPc& second, const QStringList& numbers, int ms) {
    waitUntil([&] { return shownOnce(first, numbers) && shownOnce(second, numbers); }, ms);
    EXPECT_TRUE(shownOnce(first, numbers)) << "the first PC's grid, after " << ms / 1000 << " s";
    EXPECT_TRUE(shownOnce(second, numbers)) << "the second PC's grid, after " << ms / 1000 << " s";
  }

  // Where the PCs reach the data folder home(); empty: there.
  QString pcsDataFolder;
};
