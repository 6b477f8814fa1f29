#pragma once

#include <QList>
#include <QString>

namespace dbf {
class Table;
}

// The register's one-look summary of SLCMS.DBF: members and monthly
// amounts (SLCMS07) by auto-transfer state, and the approved members'
// monthly amounts by agreed collection day (SLCMS06). Sums are 64-bit.

struct MemberTally {
  int count = 0;
  qint64 amount = 0;
  void add(qint64 value) {
    ++count;
    amount += value;
  }
};

struct MemberSummary {
  // By state: 1 approved ("11"), 2 in approval ("N2", "U2"), 3 not yet
  // sent ("N1", "U1"), 4 on hold ("13"), 0 every other state (not shown),
  // 5 the sum of 1 to 4.
  MemberTally states[6];

  // By agreed day, approved members only: slots 0 to 9 the first ten days
  // met, in order of first appearance; slot 10 every further day; slot 11
  // every approved member.
  struct DaySlot {
    QString day;  // SLCMS06 as stored
    MemberTally tally;
  };
  DaySlot days[12];
};

// Counts every row of members (open through xOpenSLCMS; walked in natural
// order, which is left selected). Engine failures throw Failure.
MemberSummary summarizeMembers(dbf::Table& members);

// An amount as the summary shows it ("999,999,999"), and a count
// ("999,999").
QString summaryAmountText(qint64 amount);
QString summaryCountText(int count);

// The texts of the day block, top to bottom: one per slot with members
// (the day + "일 ", "기타 " or "합계 ", the amount, " (", the count
// right-aligned in 4, ")"); no gaps, so "합계 " follows the last day.
QStringList summaryDayLines(const MemberSummary& summary);
