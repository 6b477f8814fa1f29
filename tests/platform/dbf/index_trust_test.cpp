// An index file that is not ours, is damaged, or does not match its table
// is never trusted: an exclusive open rebuilds it from the tag definitions
// it can still read, a shared open refuses it, and a write that meets it
// stores the row and marks the index for rebuilding. Rows another program
// appended are no damage: the index takes them in.

#include "tests/support/failure_kind.h"
#include "tests/platform/dbf/index_test_table.h"

#include <QtEndian>

#include <functional>
#include <ostream>

namespace {

using dbf::Table;
using dbf::TagDef;
using indextest::IndexTest;
using namespace indextest::layout;

const QList<TagDef>& kIndexTrustTags = indextest::codeAndUniqueName();

class IndexTrustTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    fillThreeTaggedRows();
  }

  // The rows of each tag, walked by a fresh shared cursor.
  QList<QList<qint64>> orders() const {
    Table table;
    open(table);
    QList<QList<qint64>> all;
    for (int order = 1; order <= table.tags().size(); ++order) {
      table.setOrder(order);
      all.append(walk(table));
    }
    return all;
  }

  // Appends a row (delta 1) or takes the last one away (-1) as a program
  // that knows nothing of the index does.
  void changeBehindTheIndex(int delta) const {
    QFile file(tablePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const int rowLength = 1 + 6 + 10 + 2 + 5;
    if (delta > 0) bytes.insert(bytes.size() - 1, QByteArrayLiteral(" ") + "     0" + "Ahn       " + "A " + "    0");
    else bytes.remove(bytes.size() - 1 - rowLength, rowLength);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(bytes.constData() + 4) + delta, bytes.data() + 4);
    file.resize(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // Each tag with the row of code "     0" (row 4) in its place.
  static QList<QList<qint64>> ordersWithRow4() { return {{4, 2, 3, 1}, {2, 3, 1}}; }
};

struct Damage {
  const char* what;
  std::function<void(QByteArray&)> spoil;
  bool definitionsRead;  // an exclusive open can rebuild it
  bool sharedOpens;      // the damage lies where a shared open does not look
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class IndexDamageTest : public IndexTrustTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(IndexDamageTest, IsRebuiltWhenHeldAloneAndRefusedWhenShared) {
  const Damage& damage = GetParam();
  const QList<QList<qint64>> sound = orders();
  QByteArray bytes = indexBytes();
  damage.spoil(bytes);
  writeIndex(bytes);

  {
    Table shared;
    if (damage.sharedOpens) {
      open(shared);
      shared.setOrder(1);
      EXPECT_EQ(failureOf([&] { walk(shared); }), Failure::Kind::Corruption);
      // Found damaged, the index is marked: the next open refuses it.
      shared.close();
      EXPECT_EQ(failureOf([&] { open(shared); }), Failure::Kind::Corruption);
    } else {
      try {
        open(shared);
        ADD_FAILURE() << "a shared open trusted the index";
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::Corruption);
        EXPECT_TRUE(failure.text().contains(QStringLiteral("SLC.NSX"))) << failure.text().toStdString();
      }
    }
  }

  Table exclusive;
  if (!damage.definitionsRead) {
    // Nothing to rebuild from: held alone, the table opens without the
    // index, says so, and new tags replace the file.
    open(exclusive, true);
    EXPECT_TRUE(exclusive.tags().isEmpty());
    EXPECT_TRUE(exclusive.recoveryNote().contains(QStringLiteral("SLC.NSX"))) << exclusive.recoveryNote().toStdString();
    for (const dbf::TagDef& tag : kIndexTrustTags) exclusive.createTag(tag);
    exclusive.close();
    EXPECT_EQ(orders(), sound);
    return;
  }
  open(exclusive, true);
  EXPECT_EQ(exclusive.tags(), kIndexTrustTags);
  exclusive.close();
  EXPECT_EQ(orders(), sound);
}

const auto kDamages = ::testing::Values(
    Damage{"not an index of ours", [](QByteArray& b) { b.fill('x'); }, false, false},
    Damage{"cut short", [](QByteArray& b) { b.truncate(100); }, false, false},
    Damage{"tag definitions spoilt", [](QByteArray& b) { b[kDefinitions + 3] = '?'; }, false, false},
    Damage{"marked stale", [](QByteArray& b) { b.replace(kCount, 8, QByteArray(8, '\xFF')); }, true, false},
    Damage{"a root outside the file", [](QByteArray& b) { qToLittleEndian<quint32>(9999, b.data() + kFirstRoot); }, true, false},
    Damage{"a page of the first tag spoilt", [](QByteArray& b) { b[kFirstPage] = '\x7F'; }, true, true});

INSTANTIATE_TEST_SUITE_P(Damages, IndexDamageTest, kDamages);

// The same tags in the first version of the format: 8 KiB pages, the
// definitions at 1088, whatever follows them never read.
QByteArray firstFormatOf(const QByteArray& index) {
  const quint32 length = qFromLittleEndian<quint32>(index.constData() + 52);
  QByteArray old(2 * 8192, '\0');
  old.replace(0, 8, "PLCNSX01");
  qToLittleEndian<quint32>(8192, old.data() + 8);
  old.replace(12, 4, index.mid(12, 4));  // the checksum of the definitions
  old.replace(40, 4, index.mid(48, 4));  // the tag count
  qToLittleEndian<quint32>(length, old.data() + 44);
  old.replace(1088, int(length), index.mid(kDefinitions, int(length)));
  return old;
}

// The same index in the second version of the format: its pages, laid out
// as now, hold entries of another encoding.
QByteArray secondFormatOf(const QByteArray& index) { return QByteArray(index).replace(0, 8, "PLCNSX02"); }

TEST_F(IndexTrustTest, AnIndexOfAnEarlierFormatIsBuiltAgainNeverRead) {
  const QList<QList<qint64>> sound = orders();
  for (const auto earlierFormatOf : {firstFormatOf, secondFormatOf}) {
    writeIndex(earlierFormatOf(indexBytes()));
    Table table;
    EXPECT_EQ(failureOf([&] { open(table); }), Failure::Kind::Corruption);
    open(table, true);
    EXPECT_EQ(table.tags(), kIndexTrustTags);
    table.close();
    EXPECT_TRUE(indexBytes().startsWith("PLCNSX03"));
    EXPECT_EQ(orders(), sound);
  }
}

TEST_F(IndexTrustTest, ARowAnotherProgramAppendedIsTakenInByTheNextCursorThatLooks) {
  Table already;
  open(already);
  already.setOrder(1);
  changeBehindTheIndex(1);
  EXPECT_EQ(walk(already), (QList<qint64>{4, 2, 3, 1}));
  EXPECT_EQ(orders(), ordersWithRow4());
  already.go(1);
  already.lockRecord();
  already.setText(u"NAME", QStringLiteral("Zhu"));
  already.commit();
  already.unlockRecord();
  already.close();
  EXPECT_EQ(orders(), (QList<QList<qint64>>{{4, 2, 3, 1}, {2, 3, 1}}));
  Table held;
  open(held, true);  // the check of every page finds the index sound
  EXPECT_EQ(held.text(u"NAME"), QStringLiteral("Zhu       "));
}

TEST_F(IndexTrustTest, AnIndexAheadOfItsTableIsRefusedWhenSharedAndRebuiltHeldAlone) {
  changeBehindTheIndex(-1);
  Table table;
  EXPECT_EQ(failureOf([&] { open(table); }), Failure::Kind::Corruption);
  open(table, true);
  table.close();
  EXPECT_EQ(orders(), (QList<QList<qint64>>{{2, 1}, {2, 1}}));
}

TEST_F(IndexTrustTest, AnotherTablesIndexCannotBeRead) {
  Table::create(m_dir.filePath(QStringLiteral("OTHER.DBF")), {{QStringLiteral("PART"), 'C', 4, 0}});
  {
    Table other;
    other.setFolder(folder());
    other.setTableName(QStringLiteral("OTHER.DBF"));
    other.setExclusive(true);
    other.open();
    other.createTag({QStringLiteral("PART"), QStringLiteral("PART"), {}});
  }
  QFile::remove(indexPath());
  ASSERT_TRUE(QFile::copy(m_dir.filePath(QStringLiteral("OTHER.NSX")), indexPath()));
  Table table;
  EXPECT_EQ(failureOf([&] { open(table, true); }), Failure::Kind::Corruption);
  EXPECT_EQ(failureOf([&] { open(table); }), Failure::Kind::Corruption);
}

}  // namespace
