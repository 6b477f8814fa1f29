// Keeping tags current: appends, key changes, deletes and recalls by any
// cursor, unique tags, pack and zap, and trees large enough to split and
// empty their pages.

#include "platform/failure.h"
#include "tests/platform/dbf/index_test_table.h"
#include "tests/support/process_figures.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <sys/vfs.h>

#include <algorithm>
#include <map>

namespace {

using dbf::Table;
using dbf::TagDef;
using indextest::IndexTest;

const QList<TagDef> kIndexUpkeepTags = {
    {QStringLiteral("NAME"), QStringLiteral("NAME"), {}, false, false},
    {QStringLiteral("UNAME"), QStringLiteral("NAME"), {}, false, true},
    {QStringLiteral("LIVEA"), QStringLiteral("NAME"), QStringLiteral("GRP = \"A\" .AND. .NOT. DELETED()"), false, false},
};

class IndexUpkeepTest : public IndexTest {
 protected:
  // The rows of each order, as a second cursor walks them.
  QList<QList<qint64>> orders(Table& table) {
    QList<QList<qint64>> all;
    for (int order = 1; order <= kIndexUpkeepTags.size(); ++order) {
      table.setOrder(order);
      all.append(walk(table));
    }
    return all;
  }

  static void change(Table& table, qint64 recNo, QStringView field, const QString& value) {
    table.go(recNo);
    table.lockRecord();
    table.setText(field, value);
    table.commit();
    table.unlockRecord();
  }
};

TEST_F(IndexUpkeepTest, EveryWriteOfAnyCursorKeepsTheTagsCurrent) {
  fill({{QStringLiteral("1"), QStringLiteral("Cho"), QStringLiteral("A")},
        {QStringLiteral("2"), QStringLiteral("Ahn"), QStringLiteral("B")},
        {QStringLiteral("3"), QStringLiteral("Cho"), QStringLiteral("A")}});
  createTags(kIndexUpkeepTags);
  Table writer, reader;
  open(writer);
  open(reader);
  using Orders = QList<QList<qint64>>;
  EXPECT_EQ(orders(reader), (Orders{{2, 1, 3}, {2, 1}, {1, 3}}));

  append(writer, {QStringLiteral("4"), QStringLiteral("Baek"), QStringLiteral("A")});
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 1, 3}, {2, 4, 1}, {4, 1, 3}}));

  change(writer, 1, u"NAME", QStringLiteral("Yoo"));  // the first Cho leaves: row 3 takes the key
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 3, 1}, {2, 4, 3, 1}, {4, 3, 1}}));

  change(writer, 1, u"NAME", QStringLiteral("Cho"));  // and back
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 1, 3}, {2, 4, 1}, {4, 1, 3}}));

  writer.go(1);
  writer.deleteRecord();  // hidden everywhere; leaves LIVEA by its condition
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 3}, {2, 4}, {4, 3}}));
  {
    dbf::ShowDeletedRows shown;
    EXPECT_EQ(orders(reader), (Orders{{2, 4, 1, 3}, {2, 4, 1}, {4, 3}}));
  }
  writer.recall();
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 1, 3}, {2, 4, 1}, {4, 1, 3}}));

  change(writer, 3, u"GRP", QStringLiteral("B"));  // leaves LIVEA only
  EXPECT_EQ(orders(reader), (Orders{{2, 4, 1, 3}, {2, 4, 1}, {4, 1}}));

  // The reader's own write is seen by the writer.
  change(reader, 2, u"NAME", QStringLiteral("Zhu"));
  EXPECT_EQ(orders(writer), (Orders{{4, 1, 3, 2}, {4, 1, 2}, {4, 1}}));
}

TEST_F(IndexUpkeepTest, AnAppendedRowEntersTheTagsEvenWhenLeftBlank) {
  fill({{QStringLiteral("1"), QStringLiteral("Cho"), QStringLiteral("A")}});
  createTags(kIndexUpkeepTags);
  {
    Table table;
    open(table);
    table.append();  // left blank, the cursor closed
    table.close();
    open(table);
    table.append();
    table.unlockRecord();
  }
  {
    Table table;
    open(table);
    table.append();  // the cursor ends without a word
  }
  Table reader;
  open(reader);
  reader.setOrder(1);
  EXPECT_EQ(walk(reader), (QList<qint64>{2, 3, 4, 1}));  // blank keys first
  EXPECT_EQ(reader.visibleCount(), 4);
}

TEST_F(IndexUpkeepTest, ASharedAppendWritesItsRowHeaderAndOneJournalRecordNotEachPageItChanges) {
  createTags(kIndexUpkeepTags);
  Table table;
  open(table);
  constexpr int kRows = 400;
  const qint64 before = writeCalls();
  if (before < 0) GTEST_SKIP() << "the system does not count write calls";
  for (int n = 1; n <= kRows; ++n) {
    append(table, {QString::number(n), QStringLiteral("N%1").arg(n * 7919 % 1000), n % 2 ? QStringLiteral("A") : QStringLiteral("B")});
  }
  // The blank row and the count, the row's values, the journal's record and
  // the index's header, and now and then the pages the journal held (every
  // tag changes with every row here: three trees, four with the unique one).
  EXPECT_LT(double(writeCalls() - before) / kRows, 6.5);
  table.close();
  open(table);
  table.setOrder(1);
  EXPECT_EQ(walk(table).size(), kRows);
}

TEST_F(IndexUpkeepTest, ASharedSeekReadsItsRowAloneAndStillSeesAnotherCursorsWrite) {
  QList<indextest::Row> rows;
  for (int n = 1; n <= 300; ++n) rows.append({QString::number(n), QStringLiteral("N%1").arg(n, 4, 10, QLatin1Char('0')), {}});
  fill(rows);
  createTags(kIndexUpkeepTags);
  Table reader, writer;
  open(reader);
  open(writer);
  reader.setOrder(1);
  const auto seekAll = [&] {
    for (int n = 1; n <= 300; ++n) ASSERT_TRUE(reader.seek(QStringLiteral("N%1").arg(n * 7 % 300 + 1, 4, 10, QLatin1Char('0'))));
  };
  seekAll();  // every page read once
  const qint64 before = readCalls();
  seekAll();
  // On a local disk the index's header is looked at where it is mapped:
  // each seek reads its row and, now and then, the table's count.
  struct statfs info;
  if (before >= 0 && ::statfs(qPrintable(folder()), &info) == 0 && (info.f_type == 0xEF53 || info.f_type == 0x01021994)) {
    EXPECT_LT(double(readCalls() - before) / 300, 1.2);
  }

  // A key another cursor changes, and a row it appends, at this cursor's next seek.
  change(writer, 5, u"NAME", QStringLiteral("M0005"));
  append(writer, {QStringLiteral("301"), QStringLiteral("N0000"), {}});
  EXPECT_FALSE(reader.seek(QStringLiteral("N0005")));
  ASSERT_TRUE(reader.seek(QStringLiteral("M0005")));
  EXPECT_EQ(reader.recNo(), 5);
  ASSERT_TRUE(reader.seek(QStringLiteral("N0000")));
  EXPECT_EQ(reader.recNo(), 301);
}

TEST_F(IndexUpkeepTest, FilteredCountsFollowOtherCursorsWrites) {
  fill({{QStringLiteral("1"), QStringLiteral("Cho"), QStringLiteral("A")},
        {QStringLiteral("2"), QStringLiteral("Ahn"), QStringLiteral("B")}});
  createTags(kIndexUpkeepTags);
  Table writer, natural, tagged;
  open(writer);
  open(natural);
  open(tagged);
  tagged.setOrder(1);
  for (Table* reader : {&natural, &tagged}) reader->setFilter(QStringLiteral("GRP = \"A\""));
  const auto counts = [&] { return QList<qint64>{natural.visibleCount(), tagged.visibleCount()}; };
  EXPECT_EQ(counts(), (QList<qint64>{1, 1}));
  change(writer, 2, u"GRP", QStringLiteral("A"));  // no key changes: only the stamp moves
  EXPECT_EQ(counts(), (QList<qint64>{2, 2}));
  append(writer, {QStringLiteral("3"), QStringLiteral("Lim"), QStringLiteral("A")});
  EXPECT_EQ(counts(), (QList<qint64>{3, 3}));
  for (Table* reader : {&natural, &tagged}) {
    reader->goPosition(3);
    EXPECT_EQ(reader->recNo(), 3);
  }
}

TEST_F(IndexUpkeepTest, TagsCreatedTogetherHoldWhatTagsCreatedOneByOneHold) {
  fill({{QStringLiteral("1"), QStringLiteral("Cho"), QStringLiteral("A")},
        {QStringLiteral("2"), QStringLiteral("Ahn"), QStringLiteral("B"), 0, true},
        {QStringLiteral("3"), QStringLiteral("Cho"), QStringLiteral("A")},
        {QStringLiteral("4"), QStringLiteral("Baek"), QStringLiteral("A")}});
  createTags(kIndexUpkeepTags);
  QList<QList<qint64>> oneByOne;
  {
    Table table;
    open(table);
    const dbf::ShowDeletedRows shown;
    oneByOne = orders(table);
  }
  QFile::remove(indexPath());
  Table table;
  open(table, true);
  // A refused definition refuses the lot: nothing is built.
  EXPECT_THROW(table.createTags({kIndexUpkeepTags[0], {QStringLiteral("name"), QStringLiteral("GRP"), {}}}), Failure);
  EXPECT_TRUE(table.tags().isEmpty());
  table.createTags(kIndexUpkeepTags);
  EXPECT_EQ(table.tags(), kIndexUpkeepTags);
  const dbf::ShowDeletedRows shown;
  EXPECT_EQ(orders(table), oneByOne);
}

TEST_F(IndexUpkeepTest, PackAndZapRebuildTheTags) {
  fill({{QStringLiteral("1"), QStringLiteral("Cho"), QStringLiteral("A")},
        {QStringLiteral("2"), QStringLiteral("Ahn"), QStringLiteral("B"), 0, true},
        {QStringLiteral("3"), QStringLiteral("Baek"), QStringLiteral("A")}});
  createTags(kIndexUpkeepTags);
  Table table;
  open(table, true);
  table.setOrder(1);
  table.pack();
  EXPECT_EQ(table.order(), 1);
  EXPECT_EQ(walk(table), (QList<qint64>{2, 1}));
  EXPECT_EQ(table.tags(), kIndexUpkeepTags);
  table.zap();
  EXPECT_EQ(walk(table), QList<qint64>());
  EXPECT_EQ(table.visibleCount(), 0);
  append(table, {QStringLiteral("9"), QStringLiteral("Kim"), QStringLiteral("A")});
  table.close();
  open(table);
  table.setOrder(3);
  EXPECT_EQ(walk(table), QList<qint64>{1});
}

// Keys of 200 bytes put 39 rows on a leaf page, so a few thousand rows make
// a tree of three levels: pages split as rows come in at random places, and
// empty and go as keys move away.
class IndexBigTreeTest : public IndexTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    Table::create(tablePath(), {{QStringLiteral("NAME"), 'C', 200, 0}, {QStringLiteral("GRP"), 'C', 1, 0}});
  }

  static QString nameOf(int value) { return QStringLiteral("K%1").arg(value, 6, 10, QLatin1Char('0')); }

  // What every tag must hold: the record numbers by key, then number.
  static QList<qint64> sorted(const std::map<qint64, int>& keys, bool descending) {
    QList<std::pair<int, qint64>> pairs;
    for (const auto& [recNo, key] : keys) pairs.append({descending ? -key : key, recNo});
    std::sort(pairs.begin(), pairs.end());
    QList<qint64> rows;
    for (const auto& pair : pairs) rows.append(pair.second);
    return rows;
  }

  void expectOrders(const std::map<qint64, int>& keys) {
    Table table;
    open(table);
    for (bool descending : {false, true}) {
      SCOPED_TRACE(descending ? "descending" : "ascending");
      table.setOrder(descending ? 2 : 1);
      const QList<qint64> rows = sorted(keys, descending);
      ASSERT_EQ(walk(table), rows);
      ASSERT_EQ(table.visibleCount(), rows.size());
      for (qsizetype i = 0; i < rows.size(); i += 97) {
        table.goPosition(i + 1);
        ASSERT_EQ(table.recNo(), rows[i]);
        ASSERT_EQ(table.position(), i + 1);
      }
      ASSERT_TRUE(table.seek(nameOf(keys.at(rows.last()))));
      ASSERT_EQ(keys.at(table.recNo()), keys.at(rows.last()));
    }
  }
};

TEST_F(IndexBigTreeTest, PagesSplitAndEmptyWithoutLosingOrderOrPositions) {
  createTags({{QStringLiteral("NAME"), QStringLiteral("NAME"), {}},
              {QStringLiteral("NAMEDESC"), QStringLiteral("NAME"), {}, true}});
  QRandomGenerator random(42);
  std::map<qint64, int> keys;  // record number -> key
  {
    Table table;
    open(table);
    for (qint64 recNo = 1; recNo <= 3000; ++recNo) {
      const int key = int(random.bounded(1'000'000));
      table.append();
      table.setText(u"NAME", nameOf(key));
      table.commit();
      table.unlockRecord();
      keys[recNo] = key;
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectOrders(keys));

  // Two thirds of the keys crowd into one narrow band: the pages they
  // leave empty go, the band splits again and again.
  {
    Table table;
    open(table);
    for (auto& [recNo, key] : keys) {
      if (recNo % 3 == 0) continue;
      key = 500'000 + int(recNo);
      table.go(recNo);
      table.lockRecord();
      table.setText(u"NAME", nameOf(key));
      table.commit();
      table.unlockRecord();
    }
  }
  ASSERT_NO_FATAL_FAILURE(expectOrders(keys));

  // A sound index opens exclusively as it is: the check of every page
  // finds nothing to rebuild.
  const QByteArray before = indexBytes();
  Table table;
  open(table, true);
  table.close();
  EXPECT_EQ(indexBytes(), before);
}

// Tags built together from more rows than the build's memory holds: their
// sorts spill and merge on threads of their own, and their pages lie mixed
// in the file. Each still holds every row in its order, and the check of
// every page at an exclusive open finds nothing to rebuild.
TEST_F(IndexBigTreeTest, TagsBuiltTogetherFromMoreRowsThanMemoryHoldsKeepEveryRowInOrder) {
  QRandomGenerator random(7);
  std::map<qint64, int> keys;
  {
    Table table;
    open(table, true);
    for (qint64 recNo = 1; recNo <= 12000; ++recNo) {
      const int key = int(random.bounded(20'000));
      table.append();
      table.setText(u"NAME", nameOf(key));
      keys[recNo] = key;
    }
    table.createTags({{QStringLiteral("NAME"), QStringLiteral("NAME"), {}},
                      {QStringLiteral("NAMEDESC"), QStringLiteral("NAME"), {}, true}});
  }
  ASSERT_NO_FATAL_FAILURE(expectOrders(keys));
  const QByteArray before = indexBytes();
  Table table;
  open(table, true);
  table.close();
  EXPECT_EQ(indexBytes(), before);
}

// The leaf pages of each tree of an index file (the journal's pages left
// out), by tree.
std::map<int, int> leafPages(const QByteArray& index) {
  using namespace indextest::layout;
  const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(index.constData() + at); };
  const quint32 journal = u32(kJournalPage), journalEnd = journal + u32(kJournalPages);
  std::map<int, int> leaves;
  for (quint32 page = kFirstPage / kPageSize; page < u32(kPageCount); ++page) {
    const char* bytes = index.constData() + qsizetype(page) * kPageSize;
    if ((page < journal || page >= journalEnd) && bytes[0] == 1) ++leaves[qFromLittleEndian<quint16>(bytes + 2)];
  }
  return leaves;
}

// Rows added after a build: those whose key already has rows go in after
// them, in the middle of the tag, and fill the pages they take; those whose
// keys fall at random places (names, each a few rows) find room on the
// pages the build left, rather than split nearly each of them into two
// half-empty ones.
TEST_F(IndexBigTreeTest, RowsAddedAfterABuildKeepItsPagesFull) {
  constexpr int kRows = 12000;
  QRandomGenerator random(11);
  {
    Table table;
    open(table, true);
    for (int recNo = 1; recNo <= kRows; ++recNo) {
      table.append();
      table.setText(u"NAME", nameOf(int(random.bounded(kRows / 16))));
      table.setText(u"GRP", recNo <= kRows / 2 ? QStringLiteral("A") : QStringLiteral("B"));
    }
    table.createTags({{QStringLiteral("NAME"), QStringLiteral("NAME"), {}}, {QStringLiteral("GRP"), QStringLiteral("GRP"), {}}});
  }
  const std::map<int, int> built = leafPages(indexBytes());
  const auto appendRows = [&](int rows) {
    Table table;
    open(table, true);
    for (int i = 0; i < rows; ++i) {
      table.append();
      table.setText(u"NAME", nameOf(int(random.bounded(kRows / 16))));
      table.setText(u"GRP", QStringLiteral("A"));
    }
  };
  appendRows(kRows / 20);
  EXPECT_LE(leafPages(indexBytes()).at(0), built.at(0) * 13 / 10) << "random keys split the built pages";
  // Half as many rows again in all, each after the rows of one key: the tag
  // takes hardly more pages than one built anew from all the rows (a page
  // or two split in half where the runs begin; not one a run).
  appendRows(kRows / 2 - kRows / 20);
  const int grown = leafPages(indexBytes()).at(2);
  ASSERT_TRUE(QFile::remove(indexPath()));
  createTags({{QStringLiteral("NAME"), QStringLiteral("NAME"), {}}, {QStringLiteral("GRP"), QStringLiteral("GRP"), {}}});
  EXPECT_LE(grown, leafPages(indexBytes()).at(2) * 5 / 4) << "a run of one key left pages half empty";
}

}  // namespace
