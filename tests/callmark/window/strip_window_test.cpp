#include "tests/support/program_start.h"
#include "tests/callmark/callmark_fixture.h"
#include "tests/callmark/window/first_read.h"
#include "callmark/calls/call_receiver.h"
#include "callmark/calls/caller_tables.h"
#include "platform/failure.h"
#include "foundation/widgets/message_boxes.h"
#include "callmark/window/call_grid_model.h"
#include "callmark/window/caller_window.h"
#include "callmark/window/strip_window.h"
#include "foundation/audit/audit_log.h"
#include "office/agency/shell_table_layouts.h"
#include "foundation/edit/masked_edit.h"
#include "placement/offers/offer_screen.h"
#include "placement/seekers/seeker_screen.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>

namespace {

// A receiver that counts its starts and says whether it runs.
class CountingReceiver : public CallReceiver {
 public:
  CountingReceiver(int& starts, bool& running) : m_starts(starts), m_running(running) {}
  void start() override {
    ++m_starts;
    m_running = true;
  }
  void stop() override { m_running = false; }

 private:
  int& m_starts;
  bool& m_running;
};

class StripStartUpTest : public CallmarkTest {
 protected:
  // Runs the start-up of a new strip whose call window has one receiver.
  void startUp(TFormMainCallmark& strip) {
    strip.callWindow()->addReceiver(std::make_unique<CountingReceiver>(m_starts, m_running));
    EXPECT_TRUE(strip.CallerStartUp());
    settle(*strip.callWindow());
  }

  // Whether a table of the data folder is held open by the program (a
  // table no one holds opens alone).
  static bool held(const char* file) {
    if (!QFile::exists(dataPath(QString::fromLatin1(file)))) return false;
    dbf::Table alone;
    alone.setTableName(dataPath(QString::fromLatin1(file)));
    alone.setExclusive(true);
    try {
      alone.open();
      return false;
    } catch (const Failure&) {
      return true;
    }
  }

  int m_starts = 0;
  bool m_running = false;
};

TEST_F(StripStartUpTest, ADataFolderOfAnotherVersionLeavesCallerDisplayOff) {
  struct Case {
    const char* what;
    QList<dbf::FieldDef> callLogChanges;
    bool withCompanies;
  };
  const QList<Case> cases{{"numeric CIDSNUM", {{QStringLiteral("CIDSNUM"), 'N', 10, 0}}, true},
                          {"no SLC.DBF", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"SLCIDT.DBF", "SLCIDT.NSX", "SLCIDT.SMT", "ILM.DBF", "ILY.DBF", "SLC.DBF"})
      QFile::remove(dataPath(QString::fromLatin1(file)));
    createCallerTables(c.callLogChanges, c.withCompanies);
    ScriptedMessageBoxes boxes;
    TFormMainCallmark strip;
    m_starts = 0;
    startUp(strip);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].message, dataVersionMessage());
    EXPECT_FALSE(strip.callerButton()->isEnabled());
    EXPECT_FALSE(m_running);  // started first, as ever, and stopped
    EXPECT_FALSE(strip.callWindow()->isVisible());
    EXPECT_FALSE(held("SLCIDT.DBF"));
    EXPECT_FALSE(held("SLC.DBF"));
  }
}

// The company table without its index while another PC holds it alone for
// longer than a start waits: the table is busy, not of another version.
// The status line says so, with no box; the receivers run meanwhile, and
// the poll's next try opens the tables once the other PC lets go.
TEST_F(StripStartUpTest, ACompanyTableHeldElsewhereIsNotTakenForAnotherVersion) {
  createCallerTables();
  auto otherPc = std::make_unique<dbf::Table>();
  otherPc->setTableName(dataPath(QStringLiteral("SLC.DBF")));
  otherPc->setExclusive(true);
  otherPc->open();
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  startUp(strip);
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).message.toStdString();
  const QString status = strip.callWindow()->statusLine()->text();
  EXPECT_TRUE(status.contains(u"SLC.DBF") && status.contains(u"데이터 폴더에 연결하지 못했습니다")) << status.toStdString();
  EXPECT_TRUE(strip.callerButton()->isEnabled());
  EXPECT_TRUE(m_running);
  EXPECT_FALSE(held("SLCIDT.DBF"));

  otherPc.reset();
  strip.callWindow()->TimerNetworkTimer();
  settle(*strip.callWindow());
  EXPECT_TRUE(held("ILM.DBF"));
  EXPECT_TRUE(held("SLC.DBF"));
  EXPECT_TRUE(boxes.shown().isEmpty());
}

// Two PCs started together: the other one holds the call log alone for a
// moment, as its start-up does while it builds the log's index. This start
// waits for it: no box, and caller display on.
TEST_F(StripStartUpTest, AStartWaitsOutAnotherPcsMomentaryHoldOnTheCallLog) {
  createCallerTables();
  QProcess otherPc;
  otherPc.start(QStringLiteral(CALL_LOG_WRITER), {dataPath(QStringLiteral("SLCIDT.DBF")), QStringLiteral("hold"),
                                                  QStringLiteral("700")});
  ASSERT_EQ(readyLineOf(otherPc, "the other PC's hold on the call log"), "held");
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  startUp(strip);
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).message.toStdString();
  EXPECT_TRUE(strip.callerButton()->isEnabled());
  EXPECT_EQ(m_starts, 1);
  EXPECT_TRUE(held("ILM.DBF"));
  otherPc.waitForFinished();
}

// A data folder away at the start (here: without its call log) opens no
// box: the receivers run, a call is kept on this PC and shown waiting, the
// status line and the strip name what is missing, and once the folder is
// back the poll's next try writes the call into the log.
TEST_F(StripStartUpTest, StartedWhileTheDataFolderIsAwayTheCallsAreKeptAndWrittenOnceItIsBack) {
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  startUp(strip);
  TFormSLCallerMain* calls = strip.callWindow();
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).message.toStdString();
  EXPECT_TRUE(m_running);
  EXPECT_TRUE(strip.callerButton()->isEnabled());
  EXPECT_TRUE(calls->isVisible());
  EXPECT_TRUE(calls->statusLine()->text().contains(u"SLCIDT.DBF")) << calls->statusLine()->text().toStdString();
  EXPECT_TRUE(strip.windowTitle().contains(u"[폴더 연결안됨]")) << strip.windowTitle().toStdString();
  EXPECT_TRUE(strip.trayIcon()->toolTip().contains(u"SLCIDT.DBF"));

  EXPECT_EQ(calls->RecordIncomingCall({1, 1, {}, QStringLiteral("2024.03.06 12:00"), QStringLiteral("0317770000"), {}, {}}),
            CallRecorder::Outcome::Logged);
  EXPECT_EQ(calls->recorder()->waitingCalls(), 1);
  ASSERT_EQ(calls->callGrid()->rowCount(), 1);
  EXPECT_EQ(calls->callGrid()->index(0, CallGridModel::kNumber).data().toString(), u"031 -777-0000");

  createCallerTables();
  calls->TimerNetworkTimer();
  settle(*calls);
  EXPECT_EQ(calls->recorder()->waitingCalls(), 0);
  EXPECT_EQ(callLogRows(), 1);
  EXPECT_EQ(calls->callGrid()->rowCount(), 1);
  EXPECT_EQ(calls->callGrid()->recNo(0), 1);
  EXPECT_EQ(strip.windowTitle(), kStripTitle);
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(StripStartUpTest, AMatchingDataFolderShowsTheCallWindowAndRecordsCalls) {
  createCallerTables();
  addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.04")}, {"CIDTIME", QStringLiteral("10:00")}});
  addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2024.03.05")}, {"CIDTIME", QStringLiteral("11:00")}});
  addRow("ILM.DBF", {{"ILM01", QStringLiteral("         7")}, {"ILM03", QStringLiteral("김구직")},
                     {"SLM55", QStringLiteral("김구직0317770000")}});
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  startUp(strip);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_TRUE(strip.callerButton()->isEnabled());
  EXPECT_EQ(m_starts, 1);
  TFormSLCallerMain* calls = strip.callWindow();
  EXPECT_TRUE(calls->isVisible());
  EXPECT_EQ(calls->callGrid()->rowCount(), 2);
  EXPECT_EQ(calls->grid()->currentIndex().row(), 1);

  // The lookup, the existence test and the memo files are lent, and the
  // opening of a caller's record, the new records and the consultation
  // entry from a call, since the record screens and the consultation log
  // are in the program; the label print, which no program lends, stays
  // empty.
  const CallerHooks& hooks = calls->hooks();
  EXPECT_TRUE(hooks.lookup && hooks.recordExists && hooks.loadMemo && hooks.saveMemo && hooks.openRecord &&
              hooks.newOffer && hooks.newSeeker && hooks.consult);
  EXPECT_FALSE(hooks.printLabel);
  using Command = TFormSLCallerMain::Command;
  for (const Command command :
       {Command::Consult, Command::NewOffer, Command::NewSeeker, Command::Info, Command::Copy, Command::Close})
    EXPECT_TRUE(calls->button(command)->isEnabled());

  // A call through the window is looked up in the strip's tables and shown
  // at the end of the grid.
  EXPECT_EQ(calls->RecordIncomingCall({1, 1, {}, QStringLiteral("2024.03.06 12:00"), QStringLiteral("0317770000"), {}, {}}),
            CallRecorder::Outcome::Logged);
  settle(*calls);
  ASSERT_EQ(calls->callGrid()->rowCount(), 3);
  EXPECT_EQ(calls->grid()->currentIndex().row(), 2);
  const QAbstractItemModel* grid = calls->callGrid();
  EXPECT_EQ(grid->data(grid->index(2, CallGridModel::kName)).toString(), u"김구직");
  EXPECT_EQ(grid->data(grid->index(2, CallGridModel::kKind)).toString(), u"M");
  EXPECT_EQ(grid->data(grid->index(2, CallGridModel::kRecNo)).toString(), u"3");  // settled on its row of the log

  // Customer tables that cannot be read any more (a share that went away
  // and came back) are opened afresh by the next lookup.
  strip.callerFolder().lane().callAndWait(QStringLiteral("closed"), [&strip] { strip.callerFolder().letGoOfCustomers(); });
  EXPECT_EQ(hooks.lookup(QStringLiteral("0317770000")).Name, u"김구직");
}

// A call starts a new job offer or job seeker with the caller's number in
// the telephone or the mobile edit and the call's key kept; a job-offer or
// company caller's record opens in its own screen.
TEST_F(StripStartUpTest, CallsStartNewRecordsAndOpenEveryKindOfCaller) {
  createCallerTables();
  // The tables the record screens open beside their own.
  for (const char* file : {"ILH.DBF", "ILS.DBF"}) {
    const std::optional<TableLayout> layout = findTableLayout(QString::fromLatin1(file));
    ASSERT_TRUE(layout.has_value()) << file;
    dbf::Table::create(dataPath(QString::fromLatin1(file)), layout->fields);
  }
  dbf::Table::create(dataPath(QStringLiteral("SLDOC.DBF")), fieldList({"SLDOC01 C11"}));
  for (const TableLayout& layout : shellTableLayouts())  // the lookup lists of the entries
    if (layout.name.startsWith(u"ILTABLE")) dbf::Table::create(dataPath(layout.name), layout.fields);
  dbf::Table::create(dataPath(QStringLiteral("SLEVENT.DBF")), auditLogLayout().fields);
  addRow("ILY.DBF", {{"ILY01", QStringLiteral("        56")}, {"ILY03", QStringLiteral("한빛상사")}});
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  startUp(strip);
  const CallerHooks& hooks = strip.callWindow()->hooks();
  ASSERT_TRUE(hooks.newOffer && hooks.newSeeker && hooks.openRecord);
  auto* offers = qobject_cast<TFormIKCliMain*>(strip.screens().screen(QStringLiteral("TFormIKCliMain")));
  auto* seekers = qobject_cast<TFormIKSupMain*>(strip.screens().screen(QStringLiteral("TFormIKSupMain")));
  ASSERT_TRUE(offers && seekers);
  for (const char* screen : {"TFormCorpMain", "TFormSLMailSend", "TFormIKSupSer", "TFormIKSupRep", "TFormIKSerHis",
                             "TFormIKSerMain", "TFormIKCliSer", "TFormIKCliRep", "TFormDMMake"})
    EXPECT_TRUE(strip.screens().has(QLatin1String(screen))) << screen;

  hooks.openRecord(QString(), QStringLiteral("02  -555-0000"), QStringLiteral("        56"), QStringLiteral("Y"),
                   QString(), QStringLiteral("c9"));
  EXPECT_TRUE(offers->isVisible());
  EXPECT_EQ(offers->codeEdit()->text().trimmed(), QStringLiteral("56"));
  EXPECT_EQ(offers->CallerNote(), QStringLiteral("c9"));

  hooks.newOffer(QStringLiteral("02  -111-2222"), QString(), QStringLiteral("c1"));
  EXPECT_TRUE(offers->isVisible());
  EXPECT_EQ(offers->mode(), ScreenMode::Insert);
  EXPECT_EQ(offers->phoneEdit()->text().trimmed(), QStringLiteral("02  -111-2222"));
  EXPECT_FALSE(offers->mobileEdit()->text().contains(u"111"));
  EXPECT_EQ(offers->CallerNote(), QStringLiteral("c1"));

  hooks.newSeeker(QStringLiteral("010-2222-3333"), QString(), QStringLiteral("c2"));
  EXPECT_TRUE(seekers->isVisible());
  EXPECT_EQ(seekers->mode(), ScreenMode::Insert);
  EXPECT_EQ(seekers->edit(QStringLiteral("ILM14"))->text().trimmed(), QStringLiteral("010-2222-3333"));
  EXPECT_FALSE(seekers->edit(QStringLiteral("ILM12"))->text().contains(u"2222"));
  EXPECT_EQ(seekers->CallerNote(), QStringLiteral("c2"));
  EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().value(0).message.toStdString();
}

// The strip goes to the notification area when closed or minimised; where
// there is none (as here), minimising iconifies it and its close button
// ends the program. Its own menu is the tray's, "종료" included.
TEST_F(StripStartUpTest, ClosingTheStripKeepsTheProgramAndTheMenuEndsIt) {
  ScriptedMessageBoxes boxes;
  TFormMainCallmark strip;
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
  QStringList items;
  for (const QAction* action : strip.stripMenu()->actions()) items << action->text();
  EXPECT_EQ(items, (QStringList{QStringLiteral("화면 보이기"), QStringLiteral("화면 감추기"), QString(),
                                QStringLiteral("종료")}));
  EXPECT_EQ(strip.callerButton()->contextMenuPolicy(), Qt::CustomContextMenu);
  strip.hideStrip();
  EXPECT_TRUE(!strip.isVisible() || strip.isMinimized());
  strip.restoreStrip();
  EXPECT_TRUE(strip.isVisible());
  EXPECT_FALSE(strip.isMinimized());
  strip.close();
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    EXPECT_TRUE(strip.trayIcon()->isVisible());
    strip.exitProgram();
  }
  EXPECT_FALSE(strip.isVisible());
}

}  // namespace
