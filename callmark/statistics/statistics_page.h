#pragma once

#include "foundation/print/print_templates.h"

#include <QStringList>

struct CallCounts;

// The printed page of the call statistics, filled from the text template
// "SLPRT#32.txt": "CELL" + c(month) + c(day) for each count (day 32 is the
// month's total), ".HEAD" for the title and ".SUM" for the year's total;
// c(k) is the k-th of the digits 1 to 9 and the letters A to Z, so the
// 31st of December is CELLCV and March's total CELL3W.

// How many template lines the page prints, from the first.
inline constexpr int kStatisticsPageLines = 75;

// The title of the year's page: year + "년도 통화량 집계".
QString statisticsTitle(int year);
// The 384 cells, then ".HEAD" and ".SUM".
TemplateEntries statisticsEntries(const CallCounts& counts, int year);
// Template lines 1 to kStatisticsPageLines filled, up to the last of them
// that holds more than blanks.
QStringList statisticsPage(const QStringList& templateLines, const CallCounts& counts, int year);
