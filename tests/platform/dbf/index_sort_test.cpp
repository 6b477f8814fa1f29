// Sorting more records than the budget holds: runs spilled and merged.

#include "platform/dbf/index_sort.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ExternalSortTest, FarMoreRunsThanOneMergeReadsComeOutInOrderAndMergedOnceBeforeTheLast) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Records of a 2-byte key and the place each was added at; a 64 KiB
  // budget merges 16 runs at once, and the records fill some 60 runs.
  constexpr int kRecords = 80'000;
  constexpr int kRecordSize = 6;
  qint64 spilledBytes = -1;
  {
    dbf::nsx::ExternalSort sort(kRecordSize, 2, 64 * 1024, QDir(dir.path()).filePath(QStringLiteral("T.NSX")));
    for (int n = 0; n < kRecords; ++n) {
      char record[kRecordSize];
      qToBigEndian<quint16>(quint16(n * 7919 % 50), record);  // 50 keys, each many times
      qToBigEndian<quint32>(quint32(n), record + 2);
      sort.add(record);
    }
    ASSERT_TRUE(sort.spilled());
    int seen = 0;
    quint16 key = 0;
    quint32 place = 0;
    sort.drain([&](const char* record) {
      if (seen == 0) {
        spilledBytes = 0;
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files)) spilledBytes += file.size();
      }
      const quint16 k = qFromBigEndian<quint16>(record);
      const quint32 p = qFromBigEndian<quint32>(record + 2);
      // In key order; records of one key in the order they were added.
      if (seen > 0) {
        ASSERT_TRUE(k > key || (k == key && p > place)) << "at " << seen;
      }
      key = k;
      place = p;
      ++seen;
    });
    EXPECT_EQ(seen, kRecords);
  }
  // The runs, then the groups merged ahead of the last merge: each record
  // at most twice.
  EXPECT_GT(spilledBytes, qint64(kRecords) * kRecordSize);
  EXPECT_LE(spilledBytes, 2 * qint64(kRecords) * kRecordSize);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
