// An update of the tags is whole or not there, whatever moment its writer
// dies at, and no one needs the table alone to see to it: the files are
// laid out as a writer killed at each moment leaves them, and a shared
// cursor that opens them next walks every tag in line with the table.

#include "platform/dbf/write_fault.h"
#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <QtEndian>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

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

  // Gives row 1 the code firstCode and appends rows, as one batch under
  // the table's lock.
  void writeBatch(const QString& firstCode, const QList<indextest::Row>& rows) const {
    Table writer;
    open(writer);
    writer.lockTable();
    writer.beginBatch();
    writer.go(1);
    writer.setText(u"CODE", firstCode);
    writer.commit();
    for (const indextest::Row& row : rows) append(writer, row);
    writer.commitBatch();
    writer.unlockTable();
  }

  // The codes of the rows as a fresh shared cursor reads them in natural
  // order, and the record numbers its CODE tag walks.
  std::pair<QStringList, QList<qint64>> codesAndCodeOrder() const {
    Table table;
    open(table);
    QStringList codes;
    for (table.goTop(); !table.eof(); table.skip()) codes.append(table.text(u"CODE").trimmed());
    table.setOrder(1);
    return {codes, walk(table)};
  }

  static quint64 journalSeq(const QByteArray& index) { return qFromLittleEndian<quint64>(index.constData() + 80); }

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

// A batch is one record of the journal whatever rows it appends, and its
// cursor finds and changes the rows it appended before it commits.
TEST_F(IndexJournalTest, ABatchIsOneRecordAndItsCursorSeesItsOwnRows) {
  const quint64 seqBefore = journalSeq(indexBytes());
  Table writer;
  open(writer);
  writer.lockTable();
  writer.beginBatch();
  for (const QString& code : {QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("6")})
    append(writer, {code, QStringLiteral("N") + code, QStringLiteral("C")});
  writer.setOrder(1);
  ASSERT_TRUE(writer.seek(u"4"));
  EXPECT_EQ(writer.recNo(), 5);
  writer.lockRecord();
  writer.setText(u"NAME", QStringLiteral("Four"));
  writer.setText(u"CODE", QStringLiteral("9"));
  writer.unlockRecord();
  writer.skip();  // from where the row stands now
  EXPECT_TRUE(writer.eof());
  EXPECT_EQ(walk(writer), (QList<qint64>{2, 3, 1, 4, 6, 5}));
  writer.commitBatch();
  EXPECT_EQ(journalSeq(indexBytes()), seqBefore + 1);
  writer.unlockTable();

  Table reader;
  open(reader);
  reader.setOrder(2);
  ASSERT_TRUE(reader.seek(u"Four"));
  EXPECT_EQ(reader.recNo(), 5);
  EXPECT_EQ(codesAndCodeOrder(), std::make_pair(QStringList{"3", "1", "2", "5", "9", "6"}, QList<qint64>{2, 3, 1, 4, 6, 5}));
  EXPECT_EQ(failureOf([&] { reader.beginBatch(); }), Failure::Kind::InvalidArgument);  // not locked
}

// A writer killed at each write of a batch that changes a row and appends
// three (the rows appended blank with their count, the journal's record,
// the header, the rows, the journal emptied at close) leaves the whole
// batch or none of it: a shared cursor that comes next reads the rows
// whole or blank, never some of them, and its tags hold every row as it
// reads.
TEST_F(IndexJournalTest, ABatchOfAppendsKilledAtEveryWriteLeavesAllOrNone) {
  const QList<indextest::Row> batch{{QStringLiteral("5"), QStringLiteral("Eom"), QStringLiteral("C")},
                                    {QStringLiteral("0"), QStringLiteral("Yoo"), QStringLiteral("C")},
                                    {QStringLiteral("4"), QStringLiteral("Dan"), QStringLiteral("C")}};
  const QStringList files{QStringLiteral("SLC.DBF"), QStringLiteral("SLC.NSX")};
  const QByteArray table = tableBytes();
  const QByteArray index = indexBytes();
  int writes = 0;
  {
    const dbf::ScopedWriteFault counting(files, 0);
    writeBatch(QStringLiteral("7"), batch);
    writes = dbf::WriteFault::counted();
  }
  ASSERT_GT(writes, 3);
  const QStringList before{"3", "1", "2"};
  const QStringList after{"7", "1", "2", "5", "0", "4"};
  for (int nth = 1; nth <= writes; ++nth) {
    const std::string context = "killed at write " + std::to_string(nth) + " of " + std::to_string(writes);
    writeTable(table);
    writeIndex(index);
    const pid_t child = ::fork();
    if (child == 0) {
      dbf::WriteFault::armDeath(files, nth);
      writeBatch(QStringLiteral("7"), batch);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << context << ": not killed there";

    const auto [codes, byCode] = codesAndCodeOrder();
    QStringList written = codes;
    written.removeAll(QString());
    EXPECT_TRUE(written == before || written == after) << context << ": " << written.join(u' ').toStdString();
    QList<qint64> expected(codes.size());
    std::iota(expected.begin(), expected.end(), 1);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](qint64 a, qint64 b) { return codes[a - 1] < codes[b - 1]; });
    EXPECT_EQ(byCode, expected) << context;
  }
}

}  // namespace
