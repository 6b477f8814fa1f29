// A disk that fills up in the middle of a write of a row or of a batch's
// commit: whichever change to the table or its index is refused (the row,
// the header's count, an index page, the index's journal, a flush to disk),
// the write reports the failure, and the table and its index stay as one.
// The rows are there whole or not at all, every tag holds the rows as they
// read, an open that reads the index through keeps it, and the next write,
// by another cursor or the same, goes on.

#include "platform/dbf/write_fault.h"
#include "platform/failure.h"
#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <QtEndian>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using dbf::Table;
using indextest::IndexTest;

struct RowOnDisk {
  QString code, name;
  bool operator==(const RowOnDisk&) const = default;
};

class FullDiskTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    fillThreeTaggedRows();
    m_table = tableBytes();
    m_index = indexBytes();
  }

  void restore() const {
    writeTable(m_table);
    writeIndex(m_index);
  }

  void openShared(Table& table) const {
    open(table);
    table.setCommitLevel(dbf::CommitLevel::Full);
  }

  // The rows as a fresh cursor reads them in natural order.
  std::vector<RowOnDisk> rows() const {
    Table table;
    open(table);
    std::vector<RowOnDisk> seen;
    for (table.goTop(); !table.eof(); table.skip())
      seen.push_back({table.text(u"CODE").trimmed(), table.text(u"NAME").trimmed()});
    return seen;
  }

  // Each tag walked by a fresh shared cursor must list the rows as they
  // read: CODE every row by code, UNAME the first row of each name.
  void expectTagsHoldRows(const QString& context) const {
    const std::vector<RowOnDisk> seen = rows();
    std::vector<qint64> byCode(seen.size());
    for (size_t i = 0; i < seen.size(); ++i) byCode[i] = qint64(i) + 1;
    std::stable_sort(byCode.begin(), byCode.end(),
                     [&](qint64 a, qint64 b) { return seen[size_t(a - 1)].code < seen[size_t(b - 1)].code; });
    std::map<QString, qint64> firstOfName;
    for (size_t i = 0; i < seen.size(); ++i) firstOfName.emplace(seen[i].name, qint64(i) + 1);
    QList<qint64> byName;
    for (const auto& [name, recNo] : firstOfName) byName.append(recNo);

    try {
      Table table;
      open(table);
      table.setOrder(1);
      EXPECT_EQ(walk(table), QList<qint64>(byCode.begin(), byCode.end())) << context.toStdString();
      table.setOrder(2);
      EXPECT_EQ(walk(table), byName) << context.toStdString();
      // Each row found by its own keys: a tag that lost a change of a key
      // may still walk in the same order.
      for (const auto& [name, recNo] : firstOfName)
        EXPECT_TRUE(table.seek(name) && table.recNo() == recNo) << context.toStdString() << ": " << name.toStdString();
      table.setOrder(1);
      for (const RowOnDisk& row : seen)
        EXPECT_TRUE(table.seek(row.code)) << context.toStdString() << ": " << row.code.toStdString();
    } catch (const Failure& failure) {
      ADD_FAILURE() << context.toStdString() << ": " << failure.text().toStdString();
    }
  }

  // The id of the index file: an index found damaged is built anew, under
  // another id.
  quint64 indexId() const { return qFromLittleEndian<quint64>(indexBytes().constData() + 16); }

  // Runs change once to count the changes it makes to the files, then once
  // for each of them refused, from the same files each time, and checks
  // what each leaves.
  void refuseEachChange(const std::function<void(Table&)>& change,
                        const std::function<void(std::vector<RowOnDisk>&)>& changeRows) {
    restore();
    const std::vector<RowOnDisk> before = rows();
    std::vector<RowOnDisk> after = before;
    changeRows(after);
    int changes = 0;
    restore();
    {
      const dbf::ScopedWriteFault counting({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, 0);
      Table table;
      openShared(table);
      change(table);
      table.close();
      changes = dbf::WriteFault::counted();
    }
    ASSERT_GT(changes, 2);
    for (int nth = 1; nth <= changes; ++nth) {
      restore();
      const QString context = QStringLiteral("change %1 of %2 refused").arg(nth).arg(changes);
      bool failed = false;
      {
        const dbf::ScopedWriteFault fault({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, nth);
        try {
          Table table;
          openShared(table);
          change(table);
          table.close();
        } catch (const Failure& failure) {
          EXPECT_EQ(failure.kind(), Failure::Kind::IoError) << context.toStdString();
          failed = true;
        }
        EXPECT_TRUE(dbf::WriteFault::fired()) << context.toStdString();
      }
      // Success is said only of a row written whole (a change refused
      // after it, while the index empties its journal, is the index's
      // own to do again).
      const std::vector<RowOnDisk> seen = rows();
      if (failed)
        EXPECT_TRUE(seen == before || seen == after) << context.toStdString();
      else
        EXPECT_TRUE(seen == after) << context.toStdString();
      expectTagsHoldRows(context);

      // The next write goes on, and leaves the two as one too.
      fill({{QStringLiteral("5"), QStringLiteral("Eom"), QStringLiteral("C")}});
      expectTagsHoldRows(context + QStringLiteral(" and a row appended after"));
      const quint64 id = indexId();
      {
        Table held;
        open(held, true);
      }
      EXPECT_EQ(indexId(), id) << context.toStdString() << ": the index was built anew";
    }
  }

  void fillJournal();
  qint64 journalEnd() const {
    return qFromLittleEndian<quint32>(indexBytes().constData() + indextest::layout::kJournalEnd);
  }

  QByteArray m_table, m_index;
};

// Row 2 renamed back and forth by one cursor (never to the name its tag's
// pages hold, "Baek", so that a journal lost shows) until its index's journal is
// past the room a write wants free (three quarters of its 64 KiB), the
// files taken as they then are (a writer that stopped there leaves them
// so): the next write empties the journal into the pages and moves it to
// a larger place before it begins.
void FullDiskTest::fillJournal() {
  Table writer;
  openShared(writer);
  writer.go(2);
  writer.lockRecord();
  for (int n = 0; journalEnd() <= 48 * 1024; ++n) {
    writer.setText(u"NAME", n % 2 == 0 ? QStringLiteral("Bae") : QStringLiteral("Bak"));
    writer.commit();
  }
  m_table = tableBytes();
  m_index = indexBytes();
}

void renameFirstRowToAaa(Table& table) {
  table.go(1);
  table.lockRecord();
  table.setText(u"CODE", QStringLiteral("0"));
  table.setText(u"NAME", QStringLiteral("Aaa"));
  table.commit();
  table.unlockRecord();
}

void firstRowRenamedToAaa(std::vector<RowOnDisk>& rows) { rows[0] = {"0", "Aaa"}; }

TEST_F(FullDiskTest, AnAppendRefusedAnywhereLeavesTheRowWholeOrAbsent) {
  refuseEachChange([](Table& table) { append(table, {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("B")}); },
                   [](std::vector<RowOnDisk>& rows) { rows.push_back({"4", "Dan"}); });
}

// A refused append on one cursor, another cursor (another PC) appending the
// next row before the first lets go of its own, the disk still full then:
// the first never takes back a row another came after, so the other's row
// stays whole and in the tags, whichever change of the first append was
// refused.
TEST_F(FullDiskTest, AnAppendRefusedBeforeAnotherCursorsAppendLeavesTheOthersRow) {
  restore();
  int changes = 0;
  {
    const dbf::ScopedWriteFault counting({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, 0);
    Table table;
    openShared(table);
    append(table, {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("B")});
    table.close();
    changes = dbf::WriteFault::counted();
  }
  int refused = 0;
  for (int nth = 1; nth <= changes; ++nth) {
    restore();
    const QString context = QStringLiteral("change %1 of %2 refused").arg(nth).arg(changes);
    Table first;
    openShared(first);
    try {
      const dbf::ScopedWriteFault fault({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, nth);
      append(first, {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("B")});
      continue;
    } catch (const Failure&) {
    }
    // Only a row the file counts already has a next row after it; before
    // that, another cursor waits for the first's lock on it.
    if (qFromLittleEndian<quint32>(tableBytes().constData() + 4) != 4) continue;
    ++refused;
    fill({{QStringLiteral("5"), QStringLiteral("Eom"), QStringLiteral("C")}});
    {
      // The disk still full when the first lets go: its change is not
      // written, and it takes back what it can of its row.
      const dbf::ScopedWriteFault stillFull({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, 1);
      try {
        first.close();
      } catch (const Failure&) {
      }
    }
    const std::vector<RowOnDisk> seen = rows();
    EXPECT_NE(std::find(seen.begin(), seen.end(), RowOnDisk{"5", "Eom"}), seen.end()) << context.toStdString();
    expectTagsHoldRows(context);
  }
  EXPECT_GT(refused, 0);
}

// An append refused while its cursor holds the table's lock (a slice of
// calls written under it), wherever the refusal takes the row back (the
// count stepped back): the next append of the same hold takes the number
// of the row taken back, and no blank row is left between.
TEST_F(FullDiskTest, AnAppendTakenBackUnderTheTableLockGivesItsNumberToTheNext) {
  restore();
  int changes = 0;
  {
    const dbf::ScopedWriteFault counting({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, 0);
    Table table;
    openShared(table);
    table.lockTable();
    append(table, {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("B")});
    changes = dbf::WriteFault::counted();
    table.unlockTable();
  }
  int takenBack = 0;
  for (int nth = 1; nth <= changes; ++nth) {
    restore();
    const QString context = QStringLiteral("change %1 of %2 refused").arg(nth).arg(changes);
    Table table;
    openShared(table);
    table.lockTable();
    try {
      const dbf::ScopedWriteFault fault({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, nth);
      table.append();
      continue;
    } catch (const Failure&) {
    }
    if (qFromLittleEndian<quint32>(tableBytes().constData() + 4) != 3) continue;  // the row stayed
    ++takenBack;
    append(table, {QStringLiteral("5"), QStringLiteral("Eom"), QStringLiteral("C")});
    EXPECT_EQ(table.recNo(), 4) << context.toStdString();
    table.unlockTable();
    table.close();
    const std::vector<RowOnDisk> seen = rows();
    ASSERT_EQ(seen.size(), 4u) << context.toStdString();
    EXPECT_EQ(seen[3], (RowOnDisk{"5", "Eom"})) << context.toStdString();
    expectTagsHoldRows(context);
  }
  EXPECT_GT(takenBack, 0);
}

TEST_F(FullDiskTest, AChangeOfKeysRefusedAnywhereLeavesTheOldRowOrTheNew) { refuseEachChange(renameFirstRowToAaa, firstRowRenamedToAaa); }

TEST_F(FullDiskTest, AChangeThatEmptiesAFullJournalFirstLeavesTheOldRowOrTheNew) {
  fillJournal();
  refuseEachChange(renameFirstRowToAaa, firstRowRenamedToAaa);
}

// A batch whose commit is refused at any of its changes, then written on by
// the same cursor (still holding the table's lock), whether the batch ended
// on a row it appended or with a change of an older row still pending: the
// table holds the batch whole or not at all, never its rows blank; the
// cursor stands at the end of the table as it is, reads the rows as the
// table holds them, and writes no row the table lacks; its next append
// comes right after the rows the table holds.
TEST_F(FullDiskTest, ABatchRefusedAtItsCommitLeavesAllOrNoneAndItsCursorWritesOn) {
  // Row 1's code to "7" and two rows appended, in the order given.
  const auto writeBatch = [](Table& table, bool changeLast) {
    table.lockTable();
    table.beginBatch();
    const auto change = [&] {
      table.go(1);
      table.setText(u"CODE", QStringLiteral("7"));
    };
    if (!changeLast) {
      change();
      table.commit();
    }
    append(table, {QStringLiteral("5"), QStringLiteral("Eom"), QStringLiteral("C")});
    append(table, {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("C")});
    if (changeLast) change();
  };
  restore();
  const std::vector<RowOnDisk> before = rows();
  std::vector<RowOnDisk> after = before;
  after[0].code = QStringLiteral("7");
  after.push_back({"5", "Eom"});
  after.push_back({"4", "Dan"});
  for (const bool changeLast : {false, true}) {
    int changes = 0;
    restore();
    {
      Table table;
      openShared(table);
      writeBatch(table, changeLast);
      const dbf::ScopedWriteFault counting({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, 0);
      table.commitBatch();
      changes = dbf::WriteFault::counted();
    }
    ASSERT_GT(changes, 3);
    for (int nth = 1; nth <= changes; ++nth) {
      restore();
      const std::string context = std::string(changeLast ? "ending on a change" : "ending on an append") + ", change " +
                                  std::to_string(nth) + " of " + std::to_string(changes) + " refused";
      Table table;
      openShared(table);
      writeBatch(table, changeLast);
      {
        const dbf::ScopedWriteFault fault({QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")}, nth);
        EXPECT_EQ(failureOf([&] { table.commitBatch(); }), Failure::Kind::IoError) << context;
      }
      const std::vector<RowOnDisk> held = rows();
      EXPECT_TRUE(held == before || held == after) << context << ": " << held.size() << " rows";
      EXPECT_TRUE(table.eof() && table.recNo() == qint64(held.size()) + 1) << context << ": on row " << table.recNo();
      EXPECT_EQ(failureOf([&] { table.setText(u"NAME", QStringLiteral("Lost")); }), Failure::Kind::NotFound) << context;
      std::vector<RowOnDisk> seen;
      for (table.goTop(); !table.eof(); table.skip())
        seen.push_back({table.text(u"CODE").trimmed(), table.text(u"NAME").trimmed()});
      EXPECT_TRUE(seen == held) << context << ": the cursor reads " << seen.size() << " rows";

      append(table, {QStringLiteral("9"), QStringLiteral("Last"), QStringLiteral("D")});
      EXPECT_EQ(table.recNo(), qint64(held.size()) + 1) << context;
      table.unlockTable();
      table.close();
      std::vector<RowOnDisk> expected = held;
      expected.push_back({"9", "Last"});
      EXPECT_TRUE(rows() == expected) << context;
      expectTagsHoldRows(QString::fromStdString(context));
    }
  }
}

// An update that finds the journal short of room empties it first. That
// emptying refused at its first write, the same cursor writes on, shared
// and held alone: the records the journal still holds are read again and
// reach the tags first, never left behind by a journal begun afresh.
TEST_F(FullDiskTest, AnUpdateWhoseJournalEmptyingIsRefusedWritesOnOverNoRecord) {
  fillJournal();
  for (const bool held : {false, true}) {
    const std::string context = held ? "held alone" : "shared";
    std::vector<RowOnDisk> after = rows();
    firstRowRenamedToAaa(after);
    restore();  // a reader's close empties the journal
    const qint64 journalled = journalEnd();
    {
      Table table;
      open(table, held);
      table.setCommitLevel(dbf::CommitLevel::Full);
      {
        // The index's changes: its stamp, then the first pages the journal
        // is emptied into.
        const dbf::ScopedWriteFault fault({QStringLiteral("SLC.NSX")}, 2);
        EXPECT_EQ(failureOf([&] { renameFirstRowToAaa(table); }), Failure::Kind::IoError) << context;
      }
      ASSERT_EQ(journalEnd(), journalled) << context << ": not refused at the emptying's start";
      try {
        renameFirstRowToAaa(table);
      } catch (const Failure& failure) {
        ADD_FAILURE() << context << ": " << failure.text().toStdString();
      }
    }
    EXPECT_TRUE(rows() == after) << context;
    expectTagsHoldRows(QString::fromStdString(context));
  }
}

}  // namespace
