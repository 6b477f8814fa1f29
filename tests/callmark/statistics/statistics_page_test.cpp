#include "callmark/calls/call_statistics.h"
#include "callmark/statistics/statistics_page.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString fileText(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The template's cells, title and sum filled against the golden page: a
// cell of each month's first and last day and of the month totals, among
// them CELL2W and CELLCV.
TEST(StatisticsPageTest, TheTemplateIsFilledAsTheGoldenPage) {
  CallCounts counts;
  counts.days[0][0] = 3;
  counts.days[1][30] = 1234;
  counts.days[11][30] = 7;
  counts.monthTotals = {3, 1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
  const QStringList lines =
      fileText(QStringLiteral(CALLMARK_STATISTICS_DIR "/statistics_page_template.txt")).split(QStringLiteral("\r\n"));
  const QString page = statisticsPage(lines, counts, 2024).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  EXPECT_EQ(page, fileText(QStringLiteral(CALLMARK_STATISTICS_DIR "/statistics_page_golden.txt")));
}

}  // namespace
