// An index larger than the pages a cursor keeps in memory: the pages let go
// of are read again, into memory that held other pages, and every seek
// still lands on its row.

#include "platform/dbf/table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

constexpr int kIndexCacheRows = 12'000;

// A wide key that shares few leading bytes with its neighbours in key
// order, so that the tag's leaves hold some twenty-five keys each and the
// tag takes some five hundred pages.
QString keyOf(int row) {
  const QString word = QString::number(quint32(row) * 2654435761u, 16).rightJustified(8, u'0');
  return word.repeated(20);
}

TEST(IndexCacheTest, SeeksOverAnIndexLargerThanTheCacheLandOnTheirRows) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  dbf::Table::create(dir.filePath(QStringLiteral("WIDE.DBF")), {{QStringLiteral("KEY"), 'C', 160, 0}});
  dbf::Table table;
  table.setFolder(dir.path());
  table.setTableName(QStringLiteral("WIDE.DBF"));
  table.setExclusive(true);
  table.open();
  for (int row = 1; row <= kIndexCacheRows; ++row) {
    table.append();
    table.setText(u"KEY", keyOf(row));
    table.commit();
  }
  table.createTag({QStringLiteral("KEY"), QStringLiteral("KEY")});
  table.close();

  table.setExclusive(false);
  table.open();
  table.setOrder(table.orderOf(u"KEY"));
  // Twice over the whole tag in a scattered order: the second time every
  // leaf is read again after others took its place.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1; i <= kIndexCacheRows; ++i) {
      const int row = int(qint64(i) * 7919 % kIndexCacheRows) + 1;
      ASSERT_TRUE(table.seek(keyOf(row))) << "round " << round << ", row " << row;
      ASSERT_EQ(table.recNo(), row) << "round " << round;
    }
  }
  EXPECT_FALSE(table.seek(keyOf(kIndexCacheRows + 1)));
}

}  // namespace
