// An update of the tags is whole or not there, whatever moment its writer
// dies at, and no one needs the table alone to see to it: the files are
// laid out as a writer killed at each moment leaves them, and a shared
// cursor that opens them next walks every tag in line with the table.

#include "platform/dbf/index_journal.h"
#include "platform/dbf/write_fault.h"
#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <QFileInfo>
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

// Where SLC's rows begin (a header of 32 bytes, 4 fields of 32, the
// terminator) and the length of one (the flag, CODE, NAME, GRP and QTY).
constexpr qint64 kSlcRowsStart = 161;
constexpr qint64 kSlcRowLength = 24;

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
  static quint64 indexId(const QByteArray& index) { return qFromLittleEndian<quint64>(index.constData() + 16); }

  // What a record to be planted holds: the page its first edit changes, and
  // its writes to the table.
  struct PlantedEdits {
    quint32 firstPage = 0;
    QList<dbf::nsx::TableWrite> writes;
  };
  // The index with the one record its journal holds written anew, its
  // checksum sound, with what plant makes of its edits.
  static QByteArray planted(QByteArray index, const std::function<void(PlantedEdits&)>& plant) {
    const qint64 journal = qint64(qFromLittleEndian<quint32>(index.constData() + kJournalPage)) * kPageSize;
    const quint32 end = qFromLittleEndian<quint32>(index.constData() + kJournalEnd);
    const quint64 id = indexId(index);
    const quint64 seq = journalSeq(index);
    dbf::nsx::Record record;
    if (!dbf::nsx::readRecord(QByteArrayView(index).sliced(journal, end), seq, id, &record) ||
        qsizetype(record.size) != qsizetype(end)) {
      ADD_FAILURE() << "the journal does not hold one record";
      return index;
    }
    std::vector<dbf::nsx::PageEdit> pages;
    PlantedEdits edits;
    dbf::nsx::forEachEdit(
        record.edits, [&](const dbf::nsx::PageEdit& edit) { pages.push_back(edit); },
        [&](const dbf::nsx::TableWrite& write) { edits.writes.append(write); });
    edits.firstPage = pages.at(0).page;
    plant(edits);
    pages[0].page = edits.firstPage;
    dbf::nsx::RecordWriter writer;
    for (const dbf::nsx::PageEdit& edit : pages) writer.spliced(edit.page, edit.at, edit.removed, edit.inserted);
    for (const dbf::nsx::TableWrite& write : edits.writes) writer.write(write);
    const QByteArray bytes = writer.finish(seq, id);
    index.replace(journal, bytes.size(), bytes);
    qToLittleEndian<quint32>(quint32(bytes.size()), index.data() + kJournalEnd);
    return index;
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

// A record planted in the journal, its checksum made sound, is taken only
// where it may write: pages of the index's trees, rows the index has taken
// in, and of those only rows the table holds. Anywhere else the journal is
// refused whole, by name, when shared, and the index built again from the
// table held alone; the table stays as it was. The record as its writer
// made it is made whole.
TEST_F(IndexJournalTest, APlantedRecordWritesOnlyRowsOfItsTable) {
  const auto at = [](qint64 offset, qint64 length = kSlcRowLength) {
    return [=](PlantedEdits& edits) {
      edits.writes[0].offset = offset;
      edits.writes[0].bytes = edits.writes[0].bytes.leftJustified(length, ' ', true);
    };
  };
  const auto onPage = [](quint32 page) { return [=](PlantedEdits& edits) { edits.firstPage = page; }; };
  struct Case {
    const char* name;
    std::function<void(PlantedEdits&)> plant;
    bool onTable = true;
    int rowsTakenIn = 3;  // the index's count, as its header says
  };
  const Moment moment = renameRow1();
  const QByteArray& index = moment.indexAfter;
  const Case refused[] = {
      {"over the table's header at 0", at(0)},
      {"over the table's header with the bytes it holds",
       [&](PlantedEdits& edits) { edits.writes[0] = {0, moment.tableBefore.first(kSlcRowLength)}; }},
      {"over the header's count", at(4, 4)},
      {"over the header's end and row 1", at(kSlcRowsStart - 1, kSlcRowLength + 1)},
      {"past the rows", at(kSlcRowsStart + 3 * kSlcRowLength)},
      {"at 2^40", at(qint64(1) << 40)},
      {"on rows laid out otherwise (another table's)", at(kSlcRowsStart + kSlcRowLength + kSlcRowLength / 2, 30)},
      {"on row 1 with the end mark after it", [](PlantedEdits& edits) { edits.writes[0].bytes.append(char(0x1A)); }},
      {"past the table's rows, the index's count raised to them", at(kSlcRowsStart + 5 * kSlcRowLength), true, 6},
      {"on the index's header page", onPage(0), false},
      {"on a page past the index's end", onPage(qFromLittleEndian<quint32>(index.constData() + kPageCount)), false},
      {"on the journal's own page", onPage(qFromLittleEndian<quint32>(index.constData() + kJournalPage)), false},
  };
  ASSERT_EQ(moment.tableBefore.size(), kSlcRowsStart + 3 * kSlcRowLength + 1);
  for (const Case& plant : refused) {
    SCOPED_TRACE(plant.name);
    QByteArray plantedIndex = planted(index, plant.plant);
    qToLittleEndian<quint64>(quint64(plant.rowsTakenIn), plantedIndex.data() + kCount);
    writeIndex(plantedIndex);
    writeTable(moment.tableBefore);
    try {
      Table table;
      open(table);
      ADD_FAILURE() << "the journal was taken";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.kind(), Failure::Kind::Corruption);
      EXPECT_TRUE(failure.text().contains(u"SLC.NSX") && (!plant.onTable || failure.text().contains(u"SLC.DBF")))
          << failure.text().toStdString();
    }
    // Read whole only at its size: a table grown to 2^40 bytes would not fit.
    const auto tableSize = [&] { return QFileInfo(tablePath()).size(); };
    EXPECT_EQ(tableSize(), moment.tableBefore.size());
    if (tableSize() == moment.tableBefore.size()) {
      EXPECT_EQ(tableBytes(), moment.tableBefore);
    }
    try {
      {
        Table held;
        open(held, true);
      }
      EXPECT_NE(indexId(indexBytes()), indexId(index)) << "not built again";
      EXPECT_EQ(tableSize(), moment.tableBefore.size());
      EXPECT_EQ(seen(), std::make_pair(ordersBefore(), QStringLiteral("Cho")));
    } catch (const Failure& failure) {
      ADD_FAILURE() << failure.text().toStdString();
    }
  }

  writeIndex(planted(index, [](PlantedEdits&) {}));
  writeTable(moment.tableBefore);
  EXPECT_EQ(seen(), std::make_pair(ordersAfter(), QStringLiteral("Aaa")));
  EXPECT_EQ(tableBytes(), moment.tableAfter);
}

}  // namespace
