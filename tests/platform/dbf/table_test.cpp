// The cursor: navigation over deleted rows, opening modes, locks, what
// other cursors see, crash recovery, pack and zap.

#include "platform/dbf/environment.h"
#include "platform/dbf/table.h"
#include "platform/failure.h"
#include "tests/support/failing_handles.h"
#include "tests/support/failure_kind.h"
#include "tests/support/process_figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using dbf::Environment;
using dbf::FieldDef;
using dbf::Table;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// Fixture for a table of two fields, CODE (character, 6) and QTY (numeric, 4), created empty in a
// temporary folder of its own for each test. Tests that need rows call fill() and then open
// cursors of their own; fileBytes() reads the file beside those cursors, so it shows what has
// reached the disk.
class TableTest : public ::testing::Test {
 protected:
  // A 32-byte file header, a 32-byte descriptor for each of the two fields and one terminator
  // byte: 97.
  static constexpr int kHeaderLength = 32 + 2 * 32 + 1;
  // The deletion flag, then CODE and QTY: 11 bytes. Row n therefore starts at 97 + (n - 1) * 11.
  static constexpr int kRecordLength = 1 + 6 + 4;

  void SetUp() override {
    Table::create(path(), {{QStringLiteral("CODE"), 'C', 6, 0}, {QStringLiteral("QTY"), 'N', 4, 0}});
  }
  // The lock time-out belongs to the whole process, not to a table, so a test that shortens it
  // would otherwise change the tests after it.
  void TearDown() override { Environment::setLockTimeout(60s); }

  QString path() const { return m_dir.path() + QStringLiteral("/SLC.DBF"); }

  void open(Table& table, bool exclusive = false) {
    table.setFolder(m_dir.path());
    table.setTableName(QStringLiteral("SLC.DBF"));
    table.setExclusive(exclusive);
    table.open();
  }

  // Rows with codes "R1" .. "Rn"; the rows listed in deleted get the flag.
  void fill(int rows, const QList<int>& deleted = {}) {
    // This cursor is closed before fill() returns, as one still open would make a later exclusive
    // open fail with Busy. The values need no commit(): the next append() writes the row before it
    // and close() writes the last one.
    Table table;
    open(table);
    for (int n = 1; n <= rows; ++n) {
      table.append();
      table.setText(u"CODE", QStringLiteral("R%1").arg(n));
      table.setNumber(u"QTY", n);
      if (deleted.contains(n)) table.deleteRecord();
    }
    table.close();
  }

  // A file that cannot be opened gives an empty array, so comparisons of size or content fail.
  QByteArray fileBytes() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The record numbers a walk with skip(step) from start visits.
  static QList<qint64> walk(Table& table, bool fromTop) {
    QList<qint64> seen;
    if (fromTop) {
      for (table.goTop(); !table.eof(); table.skip()) seen.append(table.recNo());
    } else {
      // The eof() test stops the backward walk at once when no row is visible, since goBottom()
      // then lands at the end.
      for (table.goBottom(); !table.bof() && !table.eof(); table.skip(-1)) seen.append(table.recNo());
    }
    return seen;
  }

  QTemporaryDir m_dir;
};

TEST_F(TableTest, NavigationPassesOverDeletedRowsWhileHidden) {
  // Rows 2, 5 and 6 stay visible. recordCount() still counts the deleted ones, so it is 6.
  fill(6, {1, 3, 4});
  Table table;
  open(table);
  EXPECT_EQ(table.recordCount(), 6);
  EXPECT_EQ(table.recNo(), 2);  // open goes to the first visible row
  EXPECT_EQ(walk(table, true), (QList<qint64>{2, 5, 6}));
  // The forward walk ends one past the last physical row: 6 + 1 = 7.
  EXPECT_EQ(table.recNo(), 7);
  EXPECT_EQ(walk(table, false), (QList<qint64>{6, 5, 2}));
  EXPECT_TRUE(table.bof());
  EXPECT_EQ(table.recNo(), 2);  // before the first row stays on it

  table.goTop();
  // skip() counts visible rows, not record numbers: two steps from row 2 pass 5 and reach 6.
  table.skip(2);
  EXPECT_EQ(table.recNo(), 6);
  // A step beyond the last row stops at the end and is no failure.
  table.skip(5);
  EXPECT_TRUE(table.eof());
  // The end itself is a position, so the first step back lands on row 6 and the second on 5.
  table.skip(-2);
  EXPECT_EQ(table.recNo(), 5);
  table.go(3);  // go reaches a deleted row
  EXPECT_EQ(table.recNo(), 3);
  EXPECT_TRUE(table.isDeleted());
  EXPECT_EQ(table.text(u"CODE"), QStringLiteral("R3    "));
  // A number past the last row puts the cursor at the end, where recNo() is the count plus one and
  // no row is there to be deleted.
  table.go(99);
  EXPECT_TRUE(table.eof());
  EXPECT_EQ(table.recNo(), 7);
  EXPECT_FALSE(table.isDeleted());

  {
    // The setting is the process's, so a cursor that is already open follows it at its next move.
    // With all six rows visible, skip(4) from row 1 gives 5.
    dbf::ShowDeletedRows show;
    EXPECT_EQ(walk(table, true), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(walk(table, false), (QList<qint64>{6, 5, 4, 3, 2, 1}));
    table.goTop();
    table.skip(4);
    EXPECT_EQ(table.recNo(), 5);
  }
  EXPECT_TRUE(Environment::deletedHidden());
}

TEST_F(TableTest, ShowDeletedRowsRestoresAfterAnException) {
  try {
    dbf::ShowDeletedRows show;
    EXPECT_FALSE(Environment::deletedHidden());
    // The throw leaves the scope by unwinding, so the old setting can come back only through the
    // destructor of show.
    throw Failure(Failure::Kind::IoError, QStringLiteral("test"));
  } catch (const Failure&) {
  }
  EXPECT_TRUE(Environment::deletedHidden());
}

TEST_F(TableTest, EmptyAndAllDeletedTablesAreAtBothEnds) {
  Table table;
  open(table);
  // With no rows the cursor is at the end and before the first row at once, and recNo() is 0 + 1.
  EXPECT_TRUE(table.eof());
  EXPECT_TRUE(table.bof());
  EXPECT_EQ(table.recNo(), 1);
  table.close();
  fill(2, {1, 2});
  open(table);
  EXPECT_TRUE(table.eof());
  // Two rows exist but both are hidden, so open() finds none to stand on and stops at 2 + 1.
  EXPECT_EQ(table.recNo(), 3);
  table.goBottom();
  EXPECT_TRUE(table.eof());
  // No visible row lies further back either, so bof() becomes true while eof() stays true.
  table.skip(-1);
  EXPECT_TRUE(table.bof());
  EXPECT_TRUE(table.eof());
}

TEST_F(TableTest, RecallClearsTheFlagOnDisk) {
  fill(2, {2});
  Table table;
  open(table);
  table.go(2);
  table.recall();
  EXPECT_FALSE(table.isDeleted());
  // The flag of row 2 is at 97 + 11 = 108, and a blank there marks a live row. Nothing is
  // committed or moved before this read, so recall() itself has to write the byte.
  EXPECT_EQ(fileBytes()[kHeaderLength + kRecordLength], ' ');
  EXPECT_EQ(walk(table, true), (QList<qint64>{1, 2}));
}

TEST_F(TableTest, TablesAreFoundWithoutRegardToCase) {
  fill(1);
  Table table;
  table.setFolder(m_dir.path());
  table.setTableName(QStringLiteral("slc.dbf"));
  // The name on disk is already found before open(), which is why path() gives the upper-case
  // spelling here.
  EXPECT_EQ(table.path(), path());
  table.open();
  EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(TableTest, ExclusiveAndSharedOpensExcludeEachOther) {
  struct Case {
    bool firstExclusive;
    bool secondExclusive;
    bool secondOpens;
  };
  // Two cursors can hold the table together only when both open it shared; the other three
  // combinations are refused.
  for (const Case& c : QList<Case>{{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.firstExclusive << c.secondExclusive);
    Table first, second;
    open(first, c.firstExclusive);
    if (c.secondOpens) {
      open(second, c.secondExclusive);
      EXPECT_TRUE(second.isOpen());
      continue;
    }
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(failureOf([&] { open(second, c.secondExclusive); }), Failure::Kind::Busy);
    EXPECT_LT(timer.elapsed(), 1000);  // at once, not after the lock time-out
    EXPECT_FALSE(second.isOpen());
    // A refused open leaves the second cursor closed but usable: the same object opens once the
    // first one lets go.
    first.close();
    open(second, c.secondExclusive);
    EXPECT_TRUE(second.isOpen());
  }
}

TEST_F(TableTest, PackAndZapNeedTheTableExclusively) {
  fill(3, {2});
  Table shared;
  open(shared);
  // No other cursor has the table open, so it is the shared mode itself that is refused, and the
  // rows stay as they were.
  EXPECT_EQ(failureOf([&] { shared.pack(); }), Failure::Kind::Busy);
  EXPECT_EQ(failureOf([&] { shared.zap(); }), Failure::Kind::Busy);
  EXPECT_EQ(shared.recordCount(), 3);
}

TEST_F(TableTest, PackKeepsLiveRowsInOrderAndLeavesNoOtherFile) {
  fill(5, {2, 4});
  Table table;
  open(table, true);
  table.pack();
  EXPECT_EQ(table.recordCount(), 3);
  // pack() renumbers the rows and leaves the cursor on the first one.
  EXPECT_EQ(table.recNo(), 1);
  QStringList codes;
  for (table.goTop(); !table.eof(); table.skip()) codes.append(table.text(u"CODE").trimmed());
  EXPECT_EQ(codes, (QStringList{QStringLiteral("R1"), QStringLiteral("R3"), QStringLiteral("R5")}));
  table.append();  // the packed table is the one in use
  table.setText(u"CODE", u"R6");
  table.close();
  const QByteArray bytes = fileBytes();
  // Three kept rows, one appended and the end marker: 97 + 4 * 11 + 1 = 142.
  EXPECT_EQ(bytes.size(), kHeaderLength + 4 * kRecordLength + 1);
  // The header keeps the row count as a little-endian 32-bit number at byte 4.
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 4u);
  EXPECT_EQ(bytes.right(1), QByteArray("\x1A"));
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SLC.DBF")});

  // The packed file is held exclusively as the old one was.
  open(table, true);
  table.pack();
  Table other;
  EXPECT_EQ(failureOf([&] { open(other); }), Failure::Kind::Busy);
}

// A field widened in place: every row keeps its value and its flag, the
// fields after it move and the tags read them where they now are, and only
// a table held alone is rewritten.
TEST_F(TableTest, WidenedFieldKeepsEveryRowAndItsTags) {
  fill(3, {2});
  {
    Table table;
    open(table, true);
    // The tag makes the index file SLC.NSX, which the widening must keep in step with the table.
    table.createTag({QStringLiteral("QTY"), QStringLiteral("QTY")});
  }
  Table shared;
  open(shared);
  // Being the one cursor on the table is not enough; it must have been opened exclusively.
  EXPECT_EQ(failureOf([&] { shared.widenField(u"QTY", 9); }), Failure::Kind::Busy);
  shared.close();

  Table table;
  open(table, true);
  // An unknown field is NotFound, while a width is refused as InvalidArgument both when it does
  // not grow (QTY is already 4 wide) and when it is too large, as 21 is.
  EXPECT_EQ(failureOf([&] { table.widenField(u"NONE", 9); }), Failure::Kind::NotFound);
  EXPECT_EQ(failureOf([&] { table.widenField(u"QTY", 4); }), Failure::Kind::InvalidArgument);
  EXPECT_EQ(failureOf([&] { table.widenField(u"QTY", 21); }), Failure::Kind::InvalidArgument);
  table.widenField(u"CODE", 8);
  table.widenField(u"QTY", 9);
  EXPECT_EQ(table.fields().value(1).width, 9);
  table.go(3);
  // Nine digits fill the new width exactly and would not have fitted the old four.
  table.setNumber(u"QTY", 999'999'999);
  table.commit();
  table.close();

  open(table);
  QList<std::tuple<QString, QString, bool>> rows;
  // go() by number reaches the deleted row 2 too, which a walk with skip() would pass over.
  for (qint64 n = 1; n <= table.recordCount(); ++n) {
    table.go(n);
    rows.append({table.text(u"CODE"), table.text(u"QTY"), table.isDeleted()});
  }
  // Character values gain their blanks on the right and numbers on the left, so both read as the
  // same value as before.
  EXPECT_EQ(rows, (QList<std::tuple<QString, QString, bool>>{{u"R1      "_s, u"        1"_s, false},
                                                               {u"R2      "_s, u"        2"_s, true},
                                                               {u"R3      "_s, u"999999999"_s, false}}));
  table.setOrder(table.orderOf(u"QTY"));
  // The key was written after the widening, so finding it shows that the tag reads QTY at its new
  // offset and width.
  EXPECT_TRUE(table.seek(u"999999999"));
  EXPECT_EQ(table.recNo(), 3);
  const QByteArray bytes = fileBytes();
  // The number of fields is unchanged, so the header is too. A row grows by 2 for CODE and 5 for
  // QTY: 97 + 3 * 18 + 1 = 152.
  EXPECT_EQ(bytes.size(), kHeaderLength + 3 * (kRecordLength + 2 + 5) + 1);
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}));
}

TEST_F(TableTest, ZapEmptiesTheTable) {
  fill(3);
  Table table;
  open(table, true);
  table.zap();
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_TRUE(table.eof());
  const QByteArray bytes = fileBytes();
  // The header and the end marker are what remains: 98 bytes.
  EXPECT_EQ(bytes.size(), kHeaderLength + 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0u);
}

TEST_F(TableTest, WritesOfOneCursorAreSeenByAnotherAtItsNextRead) {
  fill(1);
  Table writer, reader;
  open(writer);
  open(reader);
  writer.append();
  writer.setText(u"CODE", u"NEW");
  EXPECT_EQ(reader.recordCount(), 2);  // the blank row is written at once
  writer.commit();
  reader.go(2);
  EXPECT_EQ(reader.text(u"CODE"), QStringLiteral("NEW   "));

  // Each commits only the fields it changed.
  writer.go(1);
  reader.go(1);
  writer.setText(u"CODE", u"BYW");
  reader.setNumber(u"QTY", 77);
  writer.commit();
  reader.commit();
  // skip(0) stays on the row but reads it again, which brings in the QTY written by the other
  // cursor.
  writer.skip(0);
  EXPECT_EQ(writer.text(u"CODE"), QStringLiteral("BYW   "));
  EXPECT_EQ(writer.number(u"QTY"), 77);
}

TEST_F(TableTest, LockedRowTimesOutCleanlyAndWritesNothing) {
  fill(2);
  // Short enough to wait out several times in this test, long enough to tell a wait from an
  // immediate refusal.
  Environment::setLockTimeout(150ms);
  Table holder, waiter;
  open(holder);
  open(waiter);
  holder.go(1);
  holder.lockRecord();
  EXPECT_TRUE(holder.isRecordLocked());
  waiter.go(1);
  // Setting a value takes no lock and succeeds; the change waits in the cursor until commit()
  // needs the row's lock.
  waiter.setText(u"CODE", u"WAITER");
  const QByteArray before = fileBytes();
  QElapsedTimer timer;
  timer.start();
  try {
    waiter.commit();
    ADD_FAILURE() << "committed";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), Failure::Kind::Busy);
    EXPECT_TRUE(failure.text().contains(QStringLiteral("SLC.DBF")) && failure.text().contains(u'1')) << failure.what();
  }
  // 10 ms below the time-out, to allow for timer granularity.
  EXPECT_GE(timer.elapsed(), 140);
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(failureOf([&] { waiter.lockRecord(); }), Failure::Kind::Busy);
  // One row held by another cursor is enough to keep the whole table from being locked.
  EXPECT_EQ(failureOf([&] { waiter.lockTable(); }), Failure::Kind::Busy);
  // Moving has to write the pending change first. As that fails, the cursor stays on row 1 and the
  // change is kept until cancel() drops it.
  EXPECT_EQ(failureOf([&] { waiter.go(2); }), Failure::Kind::Busy);  // the change is still pending
  EXPECT_EQ(waiter.recNo(), 1);
  waiter.cancel();
  EXPECT_EQ(waiter.text(u"CODE"), QStringLiteral("R1    "));
  waiter.go(2);  // other rows stay free
  waiter.lockRecord();
  waiter.unlockRecord();

  holder.setText(u"QTY", u"5");
  holder.skip();  // moving writes the change and releases the lock
  EXPECT_FALSE(holder.isRecordLocked());
  waiter.go(1);
  waiter.lockRecord();
  EXPECT_EQ(waiter.number(u"QTY"), 5);
  waiter.setText(u"CODE", u"WAITER");
  // Unlocking writes the pending change before the lock goes, so the other cursor finds it without
  // a commit() here.
  waiter.unlockRecord();
  holder.go(1);
  EXPECT_EQ(holder.text(u"CODE"), QStringLiteral("WAITER"));
}

TEST_F(TableTest, TableLockHoldsOffAppendsAndKeepsARecordLockOnRelease) {
  fill(2);
  Environment::setLockTimeout(100ms);
  Table owner, other;
  open(owner);
  open(other);
  owner.go(2);
  owner.lockRecord();
  // The record lock is taken first and the table lock on top of it, so the release below has
  // something to leave in place.
  owner.lockTable();
  EXPECT_EQ(failureOf([&] { other.append(); }), Failure::Kind::Busy);
  // The refused append left no blank row behind.
  EXPECT_EQ(other.recordCount(), 2);
  owner.unlockTable();
  // The table lock is gone, so appending works again, although row 2 is still locked by the owner.
  other.append();
  other.go(2);
  EXPECT_EQ(failureOf([&] { other.lockRecord(); }), Failure::Kind::Busy);  // row 2 still held
  owner.unlockAll();
  other.lockRecord();
}

// A write that fails half way (the memo file's share gone while the table
// file still answers) under the table's lock: unlocking would write again
// and fail again, which a cleanup running while the first failure unwinds
// must never do. abandon() gives every lock back without a write, and the
// table stays as it was but for the appended row, blank.
TEST_F(TableTest, AbandonAfterAFailedWriteReleasesEveryLockAndWritesNothing) {
  const QString notes = m_dir.path() + QStringLiteral("/NOTE.DBF");
  Table::create(notes, {{QStringLiteral("CODE"), 'C', 6, 0}, {QStringLiteral("NOTE"), 'M', 10, 0}});
  // With no waiting, a lock that is still held shows up as an immediate failure.
  Environment::setLockTimeout(0ms);
  Table writer, other;
  for (Table* table : {&writer, &other}) {
    // The name is a full path here, so no folder is set.
    table->setTableName(notes);
    table->open();
  }
  writer.append();
  writer.setText(u"CODE", u"KEPT");
  writer.commit();
  writer.lockTable();
  // The blank row 2 is written here, before the memo file fails, which is why it is still there
  // after abandon().
  writer.append();
  writer.setText(u"CODE", u"LOST");
  writer.setText(u"NOTE", u"메모");
  // Closed before the handles are made to fail, so that other comes back with handles of its own
  // that work.
  other.close();
  // A result of 0 would mean that the memo file was not open and that the test proves nothing.
  ASSERT_GT(failOpenHandles(m_dir.path() + QStringLiteral("/NOTE.SMT")), 0);
  EXPECT_THROW(writer.commit(), Failure);
  EXPECT_THROW(writer.unlockTable(), Failure);  // the write is tried again

  writer.abandon();
  other.open();
  other.lockTable();  // at once: no lock of the writer is left
  other.go(1);
  EXPECT_EQ(other.text(u"CODE"), QStringLiteral("KEPT  "));
  other.go(2);
  EXPECT_EQ(other.text(u"CODE"), QStringLiteral("      "));
  other.unlockTable();
  EXPECT_EQ(writer.text(u"CODE"), QStringLiteral("      "));  // the change is gone
  EXPECT_NO_THROW(writer.abandon());                           // twice, or with nothing to drop
}

TEST_F(TableTest, CrashTruncatedTableOpensWithItsWholeRows) {
  fill(3);
  QFile file(path());
  // 97 + 2 * 11 + 4 = 123 bytes: the header still counts three rows, but the third has 4 of its 11
  // bytes. The whole rows in the file decide, so two are left.
  ASSERT_TRUE(file.resize(kHeaderLength + 2 * kRecordLength + 4));  // the third row cut short
  Table table;
  open(table);
  EXPECT_EQ(table.recordCount(), 2);
  EXPECT_TRUE(table.recoveryNote().contains(QStringLiteral("SLC.DBF"))) << table.recoveryNote().toStdString();
  EXPECT_TRUE(table.recoveryNote().contains(u'2'));
  table.goBottom();
  EXPECT_EQ(table.recNo(), 2);
  table.append();
  table.setText(u"CODE", u"AFTER");
  table.close();
  const QByteArray bytes = fileBytes();
  // The new row takes the place of the cut one, so the file is 97 + 3 * 11 + 1 = 131 bytes with no
  // remnant in between.
  EXPECT_EQ(bytes.size(), kHeaderLength + 3 * kRecordLength + 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 3u);
  // Count and length agree again, so this open has nothing to report.
  open(table);
  EXPECT_TRUE(table.recoveryNote().isEmpty());
}

TEST_F(TableTest, RowWrittenBeforeItsCountIsNotCounted) {
  fill(2);
  QByteArray bytes = fileBytes();
  qToLittleEndian<quint32>(1, bytes.data() + 4);  // the count of a crash between row and header
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  Table table;
  open(table);
  // The file holds two whole rows, but the header's smaller count wins. There is no note, unlike
  // for a table that is too short for its count.
  EXPECT_EQ(table.recordCount(), 1);
  EXPECT_TRUE(table.recoveryNote().isEmpty());
  table.append();  // takes the place of the uncounted row
  EXPECT_EQ(table.recNo(), 2);
  // The new row is blank; the old R2 bytes must not show through.
  EXPECT_EQ(table.text(u"CODE"), QStringLiteral("      "));
  EXPECT_EQ(table.recordCount(), 2);
}

TEST_F(TableTest, FastModeAndFullCommitKeepTheSameData) {
  Table table;
  open(table);
  table.setCommitLevel(dbf::CommitLevel::Full);
  table.setFastMode(true);
  for (int n = 1; n <= 50; ++n) {
    table.append();
    table.setNumber(u"QTY", n);
  }
  // The change of row 50 is still pending when fast mode ends, and it must not get lost there.
  table.setFastMode(false);
  EXPECT_EQ(table.recordCount(), 50);
  table.goBottom();
  EXPECT_EQ(table.number(u"QTY"), 50);
  table.setText(u"CODE", u"FULL");
  table.commit();
  Table reader;
  open(reader);
  reader.goBottom();
  EXPECT_EQ(reader.text(u"CODE"), QStringLiteral("FULL  "));
}

TEST_F(TableTest, HeldAloneEachAppendedRowIsOneWriteAndTheCountFollowsAtCommit) {
  constexpr int kRows = 200;
  Table table;
  open(table, true);
  // A negative figure means that the number of writes is not available, and the comparison below
  // is then left out.
  const qint64 before = writeCalls();
  for (int n = 1; n <= kRows; ++n) {
    // Held exclusively, a new row stays in memory until the cursor leaves it and goes out once
    // with its values. A shared cursor writes the blank row at once, which would make two writes a
    // row.
    table.append();
    table.setText(u"CODE", QStringLiteral("R%1").arg(n));
    table.setNumber(u"QTY", n);
  }
  table.goTop();  // writes the last row
  if (before >= 0) {
    // Exactly one write a row leaves no room for a header update, so the count in the file is
    // still 0 below.
    EXPECT_EQ(writeCalls() - before, kRows);
  }
  QByteArray bytes = fileBytes();
  EXPECT_EQ(bytes.size(), kHeaderLength + kRows * kRecordLength + 1);
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0u) << "the count before commit()";
  EXPECT_EQ(bytes.right(1), QByteArray("\x1A"));

  table.commit();
  EXPECT_EQ(qFromLittleEndian<quint32>(fileBytes().constData() + 4), quint32(kRows));
  // A row appended and left blank still counts once the cursor is gone.
  table.append();
  table.go(kRows);
  table.setNumber(u"QTY", 0);
  table.close();
  bytes = fileBytes();
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(kRows + 1));
  EXPECT_EQ(bytes.size(), kHeaderLength + (kRows + 1) * kRecordLength + 1);
  open(table);
  table.go(kRows);
  EXPECT_EQ(table.number(u"QTY"), 0);
  table.skip();
  EXPECT_EQ(table.text(u"CODE"), QStringLiteral("      "));
}

TEST_F(TableTest, CloseWritesThePendingChangeAndDestructionDiscardsIt) {
  fill(1);
  {
    Table table;
    open(table);
    table.setText(u"CODE", u"CLOSED");
    table.close();
  }
  {
    Table table;
    open(table);
    EXPECT_EQ(table.text(u"CODE"), QStringLiteral("CLOSED"));
    // The scope ends with this change pending and without close(), so the destructor drops it and
    // the last cursor still reads CLOSED.
    table.setText(u"CODE", u"LOST");
  }
  Table table;
  open(table);
  EXPECT_EQ(table.text(u"CODE"), QStringLiteral("CLOSED"));
}

}  // namespace
