/*
 * Turns one year's call counts into named template entries and fills the text template with them
 * line by line. statisticsPage() trims the template, has statisticsEntries() build the entries,
 * and substitutes them in each remaining line. The cells go through one count mask.
 */
#include "callmark/statistics/statistics_page.h"

#include "callmark/calls/call_statistics.h"
#include "foundation/routines/mask_routines.h"

namespace {

const QString kStatisticsPageCountMask = QStringLiteral("999,999");
constexpr int kMonthTotalColumn = 32;

// The k-th character of "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" (k from 1).
QChar cellCode(int k) {
  // k = 9 gives '9', 10 gives 'A' and 32 gives 'W'; above 35 the result would run past 'Z'.
  return k <= 9 ? QChar(u'0' + k) : QChar(u'A' + k - 10);
}

QString statisticsPageMasked(qint64 value, const QString& mask) { return xFormatMask(QString::number(value), mask); }

}  // namespace

QString statisticsTitle(int year) { return QString::number(year) + QStringLiteral("년도 통화량 집계"); }

TemplateEntries statisticsEntries(const CallCounts& counts, int year) {
  TemplateEntries entries;
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= kMonthTotalColumn; ++day) {
      // Dates a month does not have, such as the 30th of February, get an entry too, so each CELL
      // code in the template finds one.
      const int value =
          day == kMonthTotalColumn ? counts.monthTotals[month - 1] : counts.days[month - 1][day - 1];
      entries.append({QStringLiteral("CELL") + cellCode(month) + cellCode(day), statisticsPageMasked(value, kStatisticsPageCountMask), {}});
    }
  entries.append({QStringLiteral(".HEAD"), statisticsTitle(year), {}});
  entries.append({QStringLiteral(".SUM"), statisticsPageMasked(counts.yearTotal(), QStringLiteral("999,999,999")).trimmed(), {}});
  return entries;
}

QStringList statisticsPage(const QStringList& templateLines, const CallCounts& counts, int year) {
  // The loader pads the template with empty lines; printed, they would push
  // a blank page out of a printer with fewer lines a page.
  int last = int(qMin<qsizetype>(kStatisticsPageLines, templateLines.size()));
  while (last > 0 && templateLines[last - 1].trimmed().isEmpty()) --last;
  // Built once for the page, since the entries are the same for each line.
  const TemplateEntries entries = statisticsEntries(counts, year);
  QStringList page;
  for (int i = 0; i < last; ++i) page.append(xFillTemplate(templateLines[i], entries, false));
  return page;
}
