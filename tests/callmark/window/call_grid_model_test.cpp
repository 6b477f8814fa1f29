#include "tests/callmark/callmark_fixture.h"
#include "foundation/tables/table_openers.h"
#include "callmark/window/call_grid_model.h"
#include "platform/failure.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>

namespace {

class CallGridModelTest : public CallmarkTest {};

// The calls of a log of 12,000 rows, appended out of time order: the grid
// shows the newest 9,000 by date and time, the oldest of them first.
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
  EXPECT_EQ(cell(0, CallGridModel::kCallKey), u"3000");
  EXPECT_EQ(cell(8999, CallGridModel::kCallKey), u"11999");
  EXPECT_EQ(cell(8999, CallGridModel::kDateTime), u"2024.01.09 07:59");
  EXPECT_EQ(cell(8999, CallGridModel::kSequence), u"9000");
  EXPECT_EQ(cell(0, CallGridModel::kSequence), u"   1");
  EXPECT_EQ(cell(0, CallGridModel::kRecNo), QString::number(model.recNo(0)));
  for (int row = 1; row < 9000; row += 997)
    EXPECT_LT(cell(row - 1, CallGridModel::kDateTime), cell(row, CallGridModel::kDateTime));

  // A missed call is yellow in its time, a message lime green in its line.
  const auto background = [&](int row, int column) { return model.data(model.index(row, column), Qt::BackgroundRole); };
  EXPECT_EQ(background(1, CallGridModel::kDateTime), QColor(Qt::yellow));   // minute 3001
  EXPECT_FALSE(background(0, CallGridModel::kDateTime).isValid());         // minute 3000
  EXPECT_EQ(background(0, CallGridModel::kLine), QColor(Qt::green));       // minute 3000
  EXPECT_FALSE(background(1, CallGridModel::kLine).isValid());

  // A new call goes below them.
  const qint64 added = addRow("SLCIDT.DBF", {{"CIDDATE", QStringLiteral("2023.12.31")}, {"CIDSNUM", QStringLiteral("new")}});
  model.appendRecord(added);
  EXPECT_EQ(model.rowCount(), 9001);
  EXPECT_EQ(cell(9000, CallGridModel::kCallKey), u"new");
}

// The log out of reach while the grid paints rows it has not read yet
// (the data folder gone): they show empty, and once the log is reached
// again they show their calls, not the blanks of the failed read.
TEST_F(CallGridModelTest, RowsPaintedWhileTheLogWasOutOfReachShowTheirCallsOnceItIsBack) {
  createCallerTables();
  for (const char* key : {"a1", "a2", "a3"}) addRow("SLCIDT.DBF", {{"CIDSNUM", QString::fromLatin1(key)}});
  dbf::Table opened;  // builds the index, as the opener does
  xOpenSLCIDT(dataFolder(), opened, false, false);
  CallGridModel model;
  model.open(dataFolder(), QStringLiteral("SLCIDT.DBF"));
  ASSERT_EQ(model.reload(), 3);
  const auto key = [&](int row) { return model.data(model.index(row, CallGridModel::kCallKey)).toString(); };
  EXPECT_EQ(key(0), u"a1");  // read before the log went

  const QString log = dataPath(QStringLiteral("SLCIDT.DBF"));
  ASSERT_TRUE(QFile::rename(log, log + QStringLiteral(".away")));
  EXPECT_THROW(model.reopen(), Failure);
  EXPECT_EQ(key(0), u"a1");
  EXPECT_EQ(key(2), QString());

  ASSERT_TRUE(QFile::rename(log + QStringLiteral(".away"), log));
  model.reopen();
  EXPECT_EQ(key(2), u"a3");
  EXPECT_EQ(key(1), u"a2");
}

}  // namespace
