// An update of the tags is whole or not there, whatever moment its writer
// dies at, and no one needs the table alone to see to it: the files are
// laid out as a writer killed at each moment leaves them, and a shared
// cursor that opens them next walks every tag in line with the table.

#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <QtEndian>

namespace {

using dbf::Table;
using indextest::IndexTest;
using namespace indextest::layout;
using Orders = QList<QList<qint64>>;

class IndexJournalTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    fillThreeTaggedRows();
  }

  // The files before and after a shared writer renames row 1 "Aaa", the
  // index as the writer left it: its journal holding the update.
  struct Moment {
    QByteArray tableBefore, indexBefore, tableAfter, indexAfter;
  };
  Moment renameRow1() const {
    Moment moment;
    Table writer;
    open(writer);
    writer.go(1);
    writer.lockRecord();
    moment.tableBefore = tableBytes();
    moment.indexBefore = indexBytes();
    writer.setText(u"NAME", QStringLiteral("Aaa"));
    writer.commit();
    moment.tableAfter = tableBytes();
    moment.indexAfter = indexBytes();
    return moment;  // the writer closes, emptying the journal into the pages
  }

  // Each tag walked by a fresh shared cursor, and NAME of row 1 as it then
  // reads.
  std::pair<Orders, QString> seen() const {
    Table table;
    open(table);
    Orders all;
    for (int order = 1; order <= table.tags().size(); ++order) {
      table.setOrder(order);
      all.append(walk(table));
    }
    table.go(1);
    return {all, table.text(u"NAME").trimmed()};
  }

  static const Orders& ordersBefore() {
    static const Orders orders{{2, 3, 1}, {2, 3, 1}};
    return orders;
  }
  static const Orders& ordersAfter() {
    static const Orders orders{{2, 3, 1}, {1, 2, 3}};
    return orders;
  }
};

TEST_F(IndexJournalTest, AnUpdateWhoseWriterDiedBeforeItCountedIsNotThere) {
  const Moment moment = renameRow1();
  // The record is written, the header does not count it yet, the row is
  // as it was.
  QByteArray index = moment.indexAfter;
  index.replace(24, kDefinitions - 24, moment.indexBefore.mid(24, kDefinitions - 24));
  writeIndex(index);
  writeTable(moment.tableBefore);
  EXPECT_EQ(seen(), std::make_pair(ordersBefore(), QStringLiteral("Cho")));
}

TEST_F(IndexJournalTest, AnUpdateWhoseWriterDiedAfterItCountedIsMadeWholeByTheNextReader) {
  const Moment moment = renameRow1();
  ASSERT_NE(moment.tableBefore, moment.tableAfter);
  // The header counts the record; the row never reached the table.
  writeIndex(moment.indexAfter);
  writeTable(moment.tableBefore);
  EXPECT_EQ(seen(), std::make_pair(ordersAfter(), QStringLiteral("Aaa")));
  EXPECT_EQ(tableBytes(), moment.tableAfter);
}

// A row the last journal record wrote, written again with no tag to change
// (a key moved, then an amount), is not taken by the next reader for a
// write its writer died before: the later write stays, in fast mode too.
TEST_F(IndexJournalTest, ARowWrittenAgainAfterTheLastRecordKeepsTheLaterWrite) {
  for (const bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "normal");
    Table writer;
    open(writer);
    writer.setFastMode(fast);
    writer.go(1);
    writer.lockRecord();
    writer.setText(u"NAME", fast ? QStringLiteral("Abe") : QStringLiteral("Aaa"));
    writer.unlockRecord();
    writer.lockRecord();
    writer.setNumber(u"QTY", fast ? 7 : 5);
    writer.unlockRecord();
    Table reader;
    open(reader);
    reader.setOrder(2);
    EXPECT_EQ(walk(reader), (QList<qint64>{1, 2, 3}));
    reader.go(1);
    EXPECT_EQ(reader.number(u"QTY"), fast ? 7 : 5);
    writer.setFastMode(false);
    writer.close();
    reader.close();
    Table later;
    open(later);
    later.go(1);
    EXPECT_EQ(later.number(u"QTY"), fast ? 7 : 5);
  }
}

TEST_F(IndexJournalTest, AJournalThatDoesNotReadIsRefusedWhenSharedAndRebuiltHeldAlone) {
  const Moment moment = renameRow1();
  QByteArray index = moment.indexAfter;
  const qint64 journal = qint64(qFromLittleEndian<quint32>(index.constData() + kJournalPage)) * kPageSize;
  ASSERT_GT(qFromLittleEndian<quint32>(index.constData() + kJournalEnd), 40u);
  index[journal + 40] = char(~quint8(index[journal + 40]));
  writeIndex(index);
  writeTable(moment.tableAfter);
  Table table;
  EXPECT_EQ(failureOf([&] { open(table); }), Failure::Kind::Corruption);
  open(table, true);
  table.close();
  EXPECT_EQ(seen(), std::make_pair(ordersAfter(), QStringLiteral("Aaa")));
}

// A journal that grew while a writer wrote many rows gives its room back
// when the writer closes the file, while a reader still has it open; the
// reader, and the next writer, go on as before.
TEST_F(IndexJournalTest, AJournalThatGrewGivesItsRoomBackAtClose) {
  constexpr int kRows = 3000;
  Table reader;
  open(reader);
  reader.setOrder(1);
  qint64 grown = 0;
  {
    Table writer;
    open(writer);
    for (int i = 0; i < kRows; ++i)
      append(writer, {QStringLiteral("%1").arg(100000 + i), QStringLiteral("N%1").arg(i), QStringLiteral("A")});
    grown = indexBytes().size();
  }
  const QByteArray rest = indexBytes();
  EXPECT_LT(rest.size(), grown - 16 * kPageSize) << "the journal kept its room";
  EXPECT_EQ(qFromLittleEndian<quint32>(rest.constData() + kPageCount) * qint64(kPageSize), rest.size());
  EXPECT_EQ(walk(reader).size(), kRows + 3);

  Table writer;
  open(writer);
  append(writer, {QStringLiteral("999999"), QStringLiteral("Last"), QStringLiteral("B")});
  EXPECT_EQ(walk(reader).size(), kRows + 4);
  writer.close();
  reader.close();
  open(reader, true);
  EXPECT_EQ(reader.recoveryNote(), QString());
  reader.setOrder(2);
  EXPECT_EQ(walk(reader).size(), kRows + 4);
}

}  // namespace
