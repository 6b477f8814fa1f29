// Every call the log holds stands once in every running PC's grid, on its
// row of the log, within seconds of being written, whatever the data
// folder and the programs went through while the calls came: the share
// gone and back, the folder moved away on the server and back, made
// read-only for a spell, programs killed and started again. Two PCs, each
// with its box, reach the folder through one share (share_mount.h) and
// take a stream of calls.
#include "tests/callmark/calls/pcs_on_one_folder.h"
#include "tests/support/share_mount.h"

#include <functional>
#include <map>

namespace {

class GridsAgainstTheLogTest : public PcsOnOneFolderTest {
 protected:
  // The log's rows as the grids should show them: call key -> record, each
  // row not deleted.
  std::multimap<QString, qint64> loggedRows() const {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    std::multimap<QString, qint64> rows;
    for (log.goTop(); !log.eof(); log.skip()) rows.emplace(log.text(u"CIDSNUM").trimmed(), log.recNo());
    return rows;
  }

  // The PC's grid against the log: empty when it shows every row of the
  // log once, on its record, and nothing else; else what differs.
  QString gridAgainstLog(CallmarkPc& pc) const {
    std::multimap<QString, qint64> grid;
    for (const QString& line : pc.run("rows")) grid.emplace(line.section(u' ', 0, 0), line.section(u' ', 1).toLongLong());
    const std::multimap<QString, qint64> logged = loggedRows();
    QStringList lacking, extra;
    for (const auto& [key, recNo] : logged)
      if (std::count(grid.cbegin(), grid.cend(), std::pair<const QString, qint64>(key, recNo)) != 1)
        lacking << QStringLiteral("%1@%2").arg(key).arg(recNo);
    for (const auto& [key, recNo] : grid)
      if (std::count(logged.cbegin(), logged.cend(), std::pair<const QString, qint64>(key, recNo)) != 1)
        extra << QStringLiteral("%1@%2").arg(key).arg(recNo);
    if (lacking.isEmpty() && extra.isEmpty()) return QString();
    return QStringLiteral("%1 of %2 logged rows lacking or not once (%3); %4 rows the log lacks, 0 = waiting (%5)")
        .arg(lacking.size())
        .arg(logged.size())
        .arg(lacking.mid(0, 12).join(u' '))
        .arg(extra.size())
        .arg(extra.mid(0, 12).join(u' '));
  }
};

// A step of a run: at the call of that number (0-based), before it comes.
struct Step {
  int atCall;
  std::function<bool()> take;  // false: the step could not be taken here
};

// (The share gone and back / the folder moved away on the server and back /
// made read-only for a spell / a PC killed while its calls wait, started
// again after the share's return / a PC killed while the share is there,
// started again / a PC started again while the share is gone): 48 calls, one every 100 ms on the two PCs'
// boxes in turn (on the other's while one is killed), the steps taken as
// they come; once both spools are
// empty, each running PC's grid holds every row of the log once, on its
// record, within 10 seconds, and no row is left waiting.
TEST_F(GridsAgainstTheLogTest, EveryLoggedCallStandsOnceInEveryGridWhateverTheFolderAndTheProgramsWentThrough) {
  const QString folder = QDir(home()).absolutePath();
  ShareMount share(folder, root() + QStringLiteral("/share"));
  if (!share.mounted()) GTEST_SKIP() << "FUSE cannot mount here";
  pcsDataFolder = root() + QStringLiteral("/share");
  const auto goAway = [&share] {
    share.goAway();
    return true;
  };
  const auto comeBack = [&share] {
    share.comeBack();
    return true;
  };
  const auto moveAway = [folder] {
    return runAll({QStringLiteral("mv %1 %1.away"), QStringLiteral("ln -s %1.gone %1")}, folder);
  };
  const auto moveBack = [folder] { return runAll({QStringLiteral("rm %1"), QStringLiteral("mv %1.away %1")}, folder); };
  // The share's own switch: a kernel mount cannot be made read-only while
  // a program holds a file on it open to write.
  const auto readOnly = [&share] {
    share.makeReadOnly();
    return true;
  };
  const auto writable = [&share] {
    share.makeWritable();
    return true;
  };
  std::array<std::unique_ptr<CallmarkPc>, 2> pcs;
  // A PC killed takes no calls until it is started again: its box's calls
  // go to the other.
  const auto kill = [&pcs](int pc) {
    return [&pcs, pc] {
      pcs[pc]->kill();
      pcs[pc].reset();
      return true;
    };
  };
  const auto start = [&pcs, this](int pc) {
    return [&pcs, pc, this] {
      pcs[pc] = std::make_unique<CallmarkPc>(pcHome(pc), true);
      return pcs[pc]->answer().isEmpty();
    };
  };
  const struct {
    const char* what;
    QList<Step> steps;
  } runs[] = {
      {"the share gone and back", {{12, goAway}, {30, comeBack}}},
      {"the folder moved away on the server and back", {{12, moveAway}, {30, moveBack}}},
      {"the folder read-only for a spell", {{12, readOnly}, {30, writable}}},
      {"a PC killed while its calls wait, started after the share's return",
       {{12, goAway}, {20, kill(0)}, {30, comeBack}, {34, start(0)}}},
      {"a PC killed while the share is there, started again", {{16, kill(1)}, {24, start(1)}}},
      {"a PC started again while the share is gone", {{10, goAway}, {18, kill(0)}, {20, start(0)}, {32, comeBack}}},
  };
  for (qsizetype kind = 0; kind < qsizetype(std::size(runs)); ++kind) {
    const auto& run = runs[kind];
    SCOPED_TRACE(run.what);
    auto boxes = twoPcs(QStringLiteral("grid%1").arg(kind));
    for (int pc = 0; pc < 2; ++pc) {
      pcs[pc] = std::make_unique<CallmarkPc>(pcHome(pc), true);
      ASSERT_TRUE(pcs[pc]->answer().isEmpty());
    }
    QStringList numbers;
    for (int call = 0; call < 48; ++call) {
      for (const Step& step : run.steps) {
        if (step.atCall == call) { ASSERT_TRUE(step.take()) << "step at call " << call; }
      }
      numbers << QStringLiteral("03144%1%2").arg(kind).arg(call, 4, 10, QChar(u'0'));
      boxes[pcs[call % 2] ? call % 2 : 1 - call % 2]->write(callFrame(numbers.last()));
      waitUntil([] { return false; }, 100);
    }
    ASSERT_TRUE(waitUntil([&] { return pcs[0]->ask("waiting") == u"0" && pcs[1]->ask("waiting") == u"0"; }, 60'000))
        << pcs[0]->ask("waiting").toStdString() << " and " << pcs[1]->ask("waiting").toStdString() << " waiting";
    EXPECT_TRUE(eachLoggedOnce(run.what, numbers));
    waitUntil([&] { return gridAgainstLog(*pcs[0]).isEmpty() && gridAgainstLog(*pcs[1]).isEmpty(); }, 10'000);
    for (int pc = 0; pc < 2; ++pc) EXPECT_EQ(gridAgainstLog(*pcs[pc]), QString()) << "PC " << pc;
    for (auto& pc : pcs) pc.reset();
  }
}

}  // namespace
