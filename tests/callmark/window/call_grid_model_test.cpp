#include "tests/callmark/callmark_fixture.h"
#include "foundation/tables/table_openers.h"
#include "callmark/window/call_grid_columns.h"
#include "callmark/window/call_grid_model.h"
#include "tests/support/process_figures.h"
#include "platform/failure.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>
#include <QTableView>

namespace {

class CallGridModelTest : public CallmarkTest {};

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
  model.open(dataFolder(), QStringLiteral("SLCIDT.DBF"));
  ASSERT_EQ(model.reload(), CallGridModel::kLoadedRows);
  ASSERT_EQ(model.rowCount(), 9000);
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
  model.placeRecord(added);
  EXPECT_EQ(model.rowCount(), 9001);
  EXPECT_EQ(cell(9000, CallGridModel::kCallKey), u"new");
}

// A log of 5,000 calls, each with its memo, loads and sizes its columns in
// a few reads (the index's pages, runs of rows, a screenful of memos), not a
// read per row or cell: on a network share each read is a round trip. The
// columns are wide enough for the longest cell of the newest rows.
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
  model.open(dataFolder(), QStringLiteral("SLCIDT.DBF"));

  const qint64 before = readCalls();
  ASSERT_EQ(model.reload(), 5000);
  fitCallGridColumns(view, model);
  const qint64 reads = readCalls() - before;
  EXPECT_LT(reads, 1000) << reads << " reads";  // a read per row would be over 5,000
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.data(model.index(row, CallGridModel::kCallKey)).toString() != u"4500") continue;
    const QString name = model.data(model.index(row, CallGridModel::kName)).toString();
    EXPECT_TRUE(longName.startsWith(name) && name.size() > 10) << qPrintable(name);
    EXPECT_GE(view.columnWidth(CallGridModel::kName), view.fontMetrics().horizontalAdvance(name));
  }
}

// The log out of reach while the grid paints rows whose memo it has not
// read yet (the data folder gone): the memo shows empty, and once the log
// is reached again it shows, not the blank of the failed read. The cells
// the grid loaded show throughout.
TEST_F(CallGridModelTest, MemosPaintedWhileTheLogWasOutOfReachShowOnceItIsBack) {
  createCallerTables();
  for (const char* key : {"a1", "a2", "a3"})
    addRow("SLCIDT.DBF", {{"CIDSNUM", QString::fromLatin1(key)}, {"CIDMEMO", QStringLiteral("메모 ") + QLatin1String(key)}});
  dbf::Table opened;  // builds the index, as the opener does
  xOpenSLCIDT(dataFolder(), opened, false, false);
  CallGridModel model;
  model.open(dataFolder(), QStringLiteral("SLCIDT.DBF"));
  ASSERT_EQ(model.reload(), 3);
  const auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
  EXPECT_EQ(cell(0, CallGridModel::kMemo), u"메모 a1");  // read before the log went

  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  EXPECT_THROW(model.reopen(), Failure);
  EXPECT_EQ(cell(0, CallGridModel::kMemo), u"메모 a1");
  EXPECT_EQ(cell(2, CallGridModel::kMemo), QString());
  EXPECT_EQ(cell(2, CallGridModel::kCallKey), u"a3");

  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
  model.reopen();
  EXPECT_EQ(cell(2, CallGridModel::kMemo), u"메모 a3");
  EXPECT_EQ(cell(1, CallGridModel::kMemo), u"메모 a2");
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
    model.open(dataFolder(), QStringLiteral("SLCIDT.DBF"));
    model.reload();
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
        case Loaded: model.reload(); break;
        case Placed: model.placeRecord(recNo); break;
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
