#include "foundation/tables/batched_writes.h"

#include "foundation/tables/period_tables.h"
#include "platform/dbf/write_fault.h"
#include "tests/support/catalogue_fixture.h"

namespace {

class BatchedWritesTest : public CatalogueTest {
 protected:
  void open(dbf::Table& day) const {
    xOpenDocMem(dataFolder(), day, true, false, QStringLiteral("20240305"));
    day.setOrder(day.orderOf(u"DMem02"));
  }

  // The payers of the live rows, as a cursor of its own reads them in
  // payer order.
  QStringList payers() const {
    dbf::Table day;
    open(day);
    QStringList read;
    for (day.goTop(); !day.eof(); day.skip()) read.append(day.text(u"DMEM02").trimmed());
    return read;
  }

  static QString payer(int n) { return QStringLiteral("P%1").arg(n, 4, 10, QLatin1Char('0')); }
};

// Rows appended in slices of two: each slice is in the table, its tags and
// all, before the next begins; a row appended earlier in the open slice is
// found by a seek on the writer's own cursor; and an object that goes
// unfinished, as a failure unwinds, leaves its open slice out and the
// slices before in.
TEST_F(BatchedWritesTest, SlicesAreWholeAndTheirRowsAreSeenByTheirWriter) {
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished" : "unwound in its third slice");
    QDir(dataPath(QStringLiteral("DOCMEM"))).removeRecursively();
    dbf::Table day;
    open(day);
    QStringList seenAfterTheFirstSlice;
    {
      BatchedWrites writes(day, 2);
      for (int n = 1; n <= 5; ++n) {
        if (n == 3) seenAfterTheFirstSlice = payers();
        day.append();
        day.setText(u"DMEM02", payer(n));
        day.setText(u"DMEM03", QStringLiteral("회원%1").arg(n));
        day.commit();
        if (n % 2 == 0) {
          ASSERT_TRUE(day.seek(payer(n - 1)));
          EXPECT_EQ(day.text(u"DMEM03").trimmed(), QStringLiteral("회원%1").arg(n - 1));
        }
        writes.rowWritten();
      }
      if (finished) writes.finish();
    }
    EXPECT_EQ(seenAfterTheFirstSlice, (QStringList{"P0001", "P0002"}));
    const QStringList kept{"P0001", "P0002", "P0003", "P0004", "P0005"};
    EXPECT_EQ(payers(), finished ? kept : kept.mid(0, 4));
  }
}

// A slice reaches the disk as one update: each row is written once, and the
// files are flushed once for the slice, never once a row.
TEST_F(BatchedWritesTest, ASliceIsFlushedOnceForAllItsRows) {
  constexpr int kRows = 300;
  dbf::Table day;
  open(day);
  day.setFastMode(true);
  for (int n = 1; n <= kRows; ++n) {
    day.append();
    day.setText(u"DMEM02", payer(n));
    day.commit();
    day.unlockRecord();
  }
  day.setFastMode(false);
  day.setCommitLevel(dbf::CommitLevel::Full);
  const dbf::ScopedWriteFault counting({QStringLiteral("m20240305.DBF"), QStringLiteral("m20240305.NSX")}, 0);
  BatchedWrites writes(day);
  for (day.goTop(); !day.eof(); day.skip()) {
    day.setText(u"DMEM11", QStringLiteral("25"));
    day.deleteRecord();
    writes.rowWritten();
  }
  writes.finish();
  EXPECT_LT(dbf::WriteFault::counted(), kRows + 20) << dbf::WriteFault::counted() << " changes";
  EXPECT_EQ(payers(), QStringList());
}

}  // namespace
