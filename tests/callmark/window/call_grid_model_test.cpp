#include "tests/callmark/callmark_fixture.h"
#include "foundation/tables/table_openers.h"
#include "callmark/window/call_grid_columns.h"
#include "callmark/window/call_grid_model.h"
#include "tests/support/process_figures.h"
#include "platform/failure.h"
#include "platform/dbf/table.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>
#include <QSet>
#include <QTableView>

namespace {

class CallGridModelTest : public CallmarkTest {
 protected:
  // The log as the window's reading thread reads it, with a cursor of its
  // own.
  static QList<LoggedRow> newestRows() {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    return readNewestRows(log);
  }
  static LoggedRow rowOf(qint64 recNo) {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    log.go(recNo);
    return readLoggedRow(log, true);
  }
};

// The calls of a log of 12,000 rows, appended out of time order (PCs whose
// clocks differ): the grid shows the newest 9,000 the log took, in the
// order it took them, whatever their times say.
TEST_F(CallGridModelTest, ALongLogOpensOnItsNewest9000Calls) {
  createCallerTables();
  constexpr int kRows = 12'000;
  {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    log.setFastMode(true);
    for (int n = 0; n < kRows; ++n) {
      // Minute m of the log is row (m * 7) mod 12,000: no row is in place.
      const int minute = (n * 7) % kRows;
      const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * qint64(minute));
      log.append();
      log.setText(u"CIDDATE", at.toString(QStringLiteral("yyyy.MM.dd")));
      log.setText(u"CIDTIME", at.toString(QStringLiteral("HH:mm")));
      log.setText(u"CIDSNUM", QString::number(minute));
      log.setText(u"CIDBUFF", minute % 2 ? QStringLiteral("B") : QString());
      log.setText(u"CIDSTAT", minute % 3 ? QStringLiteral("T") : QStringLiteral("S"));
      log.commit();
      log.unlockRecord();
    }
  }
  // The index is built on the first open, as the opener builds it.
  dbf::Table opened;
  xOpenSLCIDT(dataFolder(), opened, false, false);

  CallGridModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  model.setRows(newestRows());
  ASSERT_EQ(model.rowCount(), CallGridModel::kLoadedRows);
  const auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
  // Row 3,001 of the log (minute 9000) first, row 12,000 (minute 11993) last.
  EXPECT_EQ(cell(0, CallGridModel::kCallKey), u"9000");
  EXPECT_EQ(cell(0, CallGridModel::kRecNo), u"3001");
  EXPECT_EQ(cell(8999, CallGridModel::kCallKey), u"11993");
  EXPECT_EQ(cell(8999, CallGridModel::kDateTime), u"2024.01.09 07:53");
  EXPECT_EQ(cell(8999, CallGridModel::kSequence), u"9000");
  EXPECT_EQ(cell(0, CallGridModel::kSequence), u"   1");
  for (int row = 1; row < 9000; row += 997) EXPECT_EQ(model.recNo(row), model.recNo(row - 1) + 1);

  // A missed call is yellow in its time, a message lime green in its line.
  const auto background = [&](int row, int column) { return model.data(model.index(row, column), Qt::BackgroundRole); };
  EXPECT_EQ(background(1, CallGridModel::kDateTime), QColor(Qt::yellow));   // minute 9007
  EXPECT_FALSE(background(0, CallGridModel::kDateTime).isValid());         // minute 9000
  EXPECT_EQ(background(0, CallGridModel::kLine), QColor(Qt::green));       // minute 9000
  EXPECT_FALSE(background(1, CallGridModel::kLine).isValid());

  // A new call goes below them.
  const qint64 added = addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2023.12.31")}, {"CIDSNUM", QStringLiteral("new")}});
  model.placeRow(rowOf(added));
  EXPECT_EQ(model.rowCount(), 9001);
  EXPECT_EQ(cell(9000, CallGridModel::kCallKey), u"new");
}

// A log of 5,000 calls, each with its memo, loads in a few reads (runs of
// rows, no memo), not a read per row or cell: on a network share each read
// is a round trip; the grid sizes its columns from memory, wide enough for
// the longest cell of the newest rows, and asks for a screenful of memos.
TEST_F(CallGridModelTest, ALoadAndItsColumnWidthsReadTheLogInRunsNotPerCell) {
  createCallerTables();
  const QString longName = QStringLiteral("아주 긴 이름의 주식회사 대표이사님");
  {
    dbf::Table log;
    log.setTableName(dataPath(QStringLiteral("SLCIDT.DBF")));
    log.open();
    log.setFastMode(true);
    for (int n = 0; n < 5000; ++n) {
      log.append();
      log.setText(u"CIDDATE", QStringLiteral("2024.03.05"));
      log.setText(u"CIDTIME", QStringLiteral("%1:%2").arg(n / 600, 2, 10, QChar(u'0')).arg(n / 10 % 60, 2, 10, QChar(u'0')));
      log.setText(u"CIDSNUM", QString::number(n));
      log.setText(u"CIDNAME", n == 4500 ? longName : QStringLiteral("김구직"));
      log.setText(u"CIDMEMO", QStringLiteral(" 고 객 명: 김구직\r\n"));
      log.commit();
      log.unlockRecord();
    }
  }
  dbf::Table opened;  // builds the index, as the opener does
  xOpenSLCIDT(dataFolder(), opened, false, false);
  CallGridModel model;
  QTableView view;
  view.setModel(&model);
  QSet<qint64> memosWanted;
  QObject::connect(&model, &CallGridModel::memoWanted, [&memosWanted](qint64 recNo) { memosWanted.insert(recNo); });

  const qint64 before = readCalls();
  model.setRows(newestRows());
  ASSERT_EQ(model.rowCount(), 5000);
  fitCallGridColumns(view, model);
  const qint64 reads = readCalls() - before;
  EXPECT_LT(reads, 1000) << reads << " reads";  // a read per row would be over 5,000
  EXPECT_GT(memosWanted.size(), 0);
  EXPECT_LE(memosWanted.size(), 100);
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.data(model.index(row, CallGridModel::kCallKey)).toString() != u"4500") continue;
    const QString name = model.data(model.index(row, CallGridModel::kName)).toString();
    EXPECT_TRUE(longName.startsWith(name) && name.size() > 10) << qPrintable(name);
    EXPECT_GE(view.columnWidth(CallGridModel::kName), view.fontMetrics().horizontalAdvance(name));
  }
}

// A memo the grid has not read is asked for once as its row is painted,
// shown empty meanwhile: asked again only once it could not be read (the
// data folder away), and shown once it comes. The other cells show
// throughout.
TEST_F(CallGridModelTest, AMemoIsAskedForOnceUntilItComesOrCouldNotBeRead) {
  createCallerTables();
  for (const char* key : {"a1", "a2", "a3"})
    addRow("SLCIDT.DBF", {{"CIDSNUM", QString::fromLatin1(key)}, {"CIDMEMO", QStringLiteral("메모 ") + QLatin1String(key)}});
  CallGridModel model;
  QList<qint64> wanted;
  QObject::connect(&model, &CallGridModel::memoWanted, [&wanted](qint64 recNo) { wanted.append(recNo); });
  model.setRows(newestRows());
  const auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
  EXPECT_EQ(cell(2, CallGridModel::kMemo), QString());
  EXPECT_EQ(cell(2, CallGridModel::kMemo), QString());
  EXPECT_EQ(wanted, QList<qint64>{3});
  EXPECT_EQ(cell(2, CallGridModel::kCallKey), u"a3");

  model.memoNotRead(3);
  EXPECT_EQ(cell(2, CallGridModel::kMemo), QString());
  EXPECT_EQ(wanted, (QList<qint64>{3, 3}));
  // Shown again meanwhile, the row claims no unknown caller.
  EXPECT_TRUE(model.popup(2, QStringLiteral("D")).callerNotLookedUp);
  model.setMemo(3, QStringLiteral("메모 a3"));
  EXPECT_EQ(cell(2, CallGridModel::kMemo), u"메모 a3");
  EXPECT_FALSE(model.popup(2, QStringLiteral("D")).callerNotLookedUp);
  EXPECT_EQ(wanted.size(), 2);
  EXPECT_TRUE(model.memoRead(2));
  EXPECT_EQ(model.unreadMemos(), (QList<qint64>{1, 2}));
}

// A waiting row settles in the log's order: a call kept on this PC while
// other PCs' calls were placed below it goes below those the log took
// first, but never past a row still waiting.
TEST_F(CallGridModelTest, AWaitingRowSettlesBelowTheCallsTheLogTookFirst) {
  createCallerTables();
  CallGridModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  const auto logged = [](qint64 recNo, const QString& key) {
    LoggedRow row;
    row.recNo = recNo;
    row.callKey = key;
    return row;
  };
  const auto waiting = [](const QString& key) {
    CallRow row;
    row.callKey = key;
    return row;
  };
  model.placeRow(logged(1, QStringLiteral("a")));
  model.placeWaiting(waiting(QStringLiteral("own1")));
  model.placeRow(logged(2, QStringLiteral("b")));
  model.placeRow(logged(3, QStringLiteral("c")));
  model.placeWaiting(waiting(QStringLiteral("own2")));
  model.placeRow(logged(5, QStringLiteral("e")));
  EXPECT_EQ(model.placeRow(logged(4, QStringLiteral("own1"))), 3);
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys << model.index(row, CallGridModel::kCallKey).data().toString();
  EXPECT_EQ(keys, (QStringList{"a", "b", "c", "own1", "own2", "e"}));
  EXPECT_EQ(model.index(3, CallGridModel::kSequence).data().toString(), QStringLiteral("   4"));
}

// One row per call, whatever the order in which the call is kept (a
// waiting row), written into the log, the grid loaded and the call's row
// announced or polled: the grid never shows a call twice, and no waiting
// row stays once the log holds the call.
TEST_F(CallGridModelTest, EachCallHasOneRowWhateverTheOrderOfKeepingLoadingAndWriting) {
  createCallerTables();
  enum Step {
    Kept,        // shown waiting: by its recording, or with the spool's calls after a load
    Logged,      // its row written into the log (by this PC, another run or another PC)
    Loaded,      // the grid loaded
    Placed,      // its row placed: the recording's new row, a slice's (new or found) or the poll's
  };
  const struct {
    const char* what;
    QList<Step> steps;
  } cases[] = {
      {"kept while the grid loads, then recorded", {Loaded, Kept, Logged, Placed}},
      {"shown waiting, loaded, shown again, then written", {Kept, Loaded, Kept, Logged, Placed}},
      {"written by a slice before the load, then recorded", {Kept, Logged, Loaded, Placed}},
      {"written by another process, then polled", {Kept, Logged, Placed}},
      {"loaded with another run's row logged, then its slice", {Logged, Loaded, Kept, Placed}},
      {"written by a slice cut short, then found by the next", {Kept, Logged, Placed}},
      {"polled before its own slice told", {Kept, Logged, Placed, Placed}},
  };
  dbf::Table opened;  // builds the index, as the opener does
  xOpenSLCIDT(dataFolder(), opened, false, false);
  for (qsizetype at = 0; at < qsizetype(std::size(cases)); ++at) {
    const auto& c = cases[at];
    SCOPED_TRACE(c.what);
    CallGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setRows(newestRows());
    CallRow call;
    call.dateTimeText = QStringLiteral("2024.03.05 09:07");
    call.callKey = QStringLiteral("k%1").arg(at);
    qint64 recNo = 0;
    for (const Step step : c.steps) {
      switch (step) {
        case Kept: model.placeWaiting(call); break;
        case Logged:
          recNo = addRow("SLCIDT.DBF", {{"CIDSNUM", call.callKey}, {"CIDDATE", QStringLiteral("2024.03.05")}});
          break;
        case Loaded: model.setRows(newestRows()); break;
        case Placed: model.placeRow(rowOf(recNo)); break;
      }
    }
    int rows = 0;
    for (int row = 0; row < model.rowCount(); ++row)
      rows += model.data(model.index(row, CallGridModel::kCallKey)).toString() == call.callKey;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(model.waitingRows(), 0);
    EXPECT_GE(model.rowOfRecord(recNo), 0);
  }
}

}  // namespace
