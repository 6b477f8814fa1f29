// Callmark through a restore of its data folder on another PC: it lets go of
// every table it keeps open while the restore is under way, keeps the calls
// on this PC meanwhile, and afterwards shows the restored log with them.
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "foundation/widgets/message_boxes.h"
#include "office/backup/folder_users.h"
#include "office/backup/table_holds.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/callmark/window/first_read.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <memory>

namespace {

class RestoreFollowTest : public CallmarkTest {
 protected:
  void SetUp() override {
    CallmarkTest::SetUp();
    writeFile(home() + QStringLiteral("LOG/SLCALLER.INI"), QStringLiteral("[SET]\r\nCIDIS=5\r\nCIDP1=N\r\n"));
  }

  static IncomingCall incoming(const char* number, const char* time) {
    IncomingCall call;
    call.lineLabel = QStringLiteral("대표");
    call.dateTimeText = QStringLiteral("2024.03.04 ") + QLatin1String(time);
    call.number = QString::fromLatin1(number);
    return call;
  }

  static QStringList gridTimes(const CallGridModel& grid) {
    QStringList times;
    for (int row = 0; row < grid.rowCount(); ++row)
      times << grid.index(row, CallGridModel::kDateTime).data().toString().mid(11);
    return times;
  }

  // Callmark through one restore: the calls kept meanwhile written first or
  // after the poll. Leaves the data folder without its tables.
  void followARestore(bool waitingCallsFirst);

  ScriptedMessageBoxes m_boxes;
};

// The restored log comes without its index. After the restore the poll may
// come first, or the calls kept meanwhile may be written first: either
// opens the log on an index built anew, never without it.
TEST_F(RestoreFollowTest, CallmarkLetsGoDuringARestoreAndShowsTheRestoredLogAfter) {
  for (const bool waitingCallsFirst : {false, true}) {
    SCOPED_TRACE(waitingCallsFirst ? "the waiting calls written first" : "the poll first");
    followARestore(waitingCallsFirst);
  }
}

void RestoreFollowTest::followARestore(bool waitingCallsFirst) {
  createCallerTables();
  TFormMainCallmark strip;
  strip.CallerStartUp();
  settle(*strip.callWindow());
  TFormSLCallerMain* calls = strip.callWindow();
  calls->networkTimer()->stop();  // the test polls when it chooses
  calls->RecordIncomingCall(incoming("0317770901", "09:01"));
  settle(*calls);
  const QStringList tables = {dataPath(QStringLiteral("SLCIDT.DBF")), dataPath(QStringLiteral("ILM.DBF")),
                              dataPath(QStringLiteral("ILY.DBF")), dataPath(QStringLiteral("SLC.DBF"))};
  // The log as the archive has it: two calls of another day.
  const QString archived = dataPath(QStringLiteral("ARCHIVED.DBF"));
  dbf::Table::create(archived, findTableLayout(u"SLCIDT.DBF")->fields);
  for (const char* time : {"08:00", "08:30"})
    addRow("ARCHIVED.DBF", {{"CIDDATE", QStringLiteral("2024.03.01")},
                            {"CIDTIME", QLatin1String(time)},
                            {"CIDTELE", QStringLiteral("02  -111-0800")},
                            {"CIDSTAT", QStringLiteral("T")}});

  {
    const RestoreUnderway restore(dataFolder());
    TableHolds holds;
    // The customer tables are held open for the lookup (the log only while
    // it is read or written).
    const QStringList customers = tables.mid(1);
    EXPECT_EQ(holds.tryHold(customers), customers) << "held until callmark looks";
    calls->TimerNetworkTimer();
    settle(*calls);
    EXPECT_EQ(holds.tryHold(tables), QStringList());
    EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("복구하는 동안")));
    // A call meanwhile waits on this PC; nothing opens a table again.
    calls->RecordIncomingCall(incoming("0317770902", "09:02"));
    settle(*calls);
    calls->TimerNetworkTimer();
    settle(*calls);
    EXPECT_EQ(gridTimes(*calls->callGrid()), QStringList{QStringLiteral("09:02")});
    // The swap: the archive's log takes the place of the live one, its
    // index goes.
    ASSERT_TRUE(QFile::remove(tables.first()));
    ASSERT_TRUE(QFile::rename(archived, tables.first()));
    QFile::remove(dataPath(QStringLiteral("SLCIDT.NSX")));
  }

  if (waitingCallsFirst) {
    calls->writeWaitingCalls();
    settle(*calls);
    EXPECT_EQ(calls->recorder()->waitingCalls(), 0) << calls->recorder()->spoolFailure().toStdString();
  }
  calls->TimerNetworkTimer();
  settle(*calls);
  EXPECT_TRUE(calls->statusLine()->text().contains(QStringLiteral("다시 열었습니다")));
  calls->writeWaitingCalls();
  settle(*calls);
  EXPECT_EQ(gridTimes(*calls->callGrid()),
            (QStringList{QStringLiteral("08:00"), QStringLiteral("08:30"), QStringLiteral("09:02")}));
  // The customers are found again, through an index built anew.
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                     {"SLM55", QStringLiteral("김구직0317770903")}});
  calls->RecordIncomingCall(incoming("0317770903", "09:03"));
  settle(*calls);
  EXPECT_EQ(calls->callGrid()->index(3, CallGridModel::kName).data().toString(), QStringLiteral("김구직"));
  EXPECT_TRUE(m_boxes.shown().isEmpty());
  strip.close();
  const QDir folder(dataFolder());
  for (const QString& file : folder.entryList({QStringLiteral("*.DBF"), QStringLiteral("*.SMT"), QStringLiteral("*.NSX")}))
    QFile::remove(folder.filePath(file));
}

}  // namespace
