/*
 * Adds up the member table in one pass and turns the sums into display texts. Every row goes into
 * one state tally; an approved row also goes into the slot of its collection day and into the day
 * total. The sum over the states is made after the pass, and the text functions then work on the
 * finished summary alone, without the table.
 */
#include "cms/members/register/member_summary.h"

#include "foundation/routines/mask_routines.h"
#include "cms/members/records/member_amounts.h"
#include "foundation/routines/text_routines.h"
#include "platform/dbf/table.h"

namespace {

constexpr int kOther = 10;
constexpr int kTotal = 11;

int stateBucket(const QString& state) {
  if (state == u"11") return 1;
  if (state == u"N2" || state == u"U2") return 2;
  if (state == u"N1" || state == u"U1") return 3;
  if (state == u"13") return 4;
  return 0;
}

// A zero count marks a free slot, so the caller has to add to the returned tally at once;
// otherwise the next new day would take the same slot. With days 05, 25, 05 the first two open
// slots 0 and 1, and the third finds slot 0 again.
MemberSummary::DaySlot& daySlot(MemberSummary& summary, const QString& day) {
  for (int i = 0; i < kOther; ++i) {
    MemberSummary::DaySlot& slot = summary.days[i];
    if (slot.tally.count == 0) {
      slot.day = day;  // the first free slot: a day not met before
      return slot;
    }
    if (slot.day == day) return slot;
  }
  return summary.days[kOther];
}

}  // namespace

MemberSummary summarizeMembers(dbf::Table& members) {
  MemberSummary summary;
  members.setOrder(0);
  for (members.goTop(); !members.eof(); members.skip()) {
    const QString state = members.text(u"SLCMS21");
    const qint64 amount = qint64(members.number(u"SLCMS07"));
    summary.states[stateBucket(state)].add(amount);
    if (state != u"11") continue;
    daySlot(summary, members.text(u"SLCMS06")).tally.add(amount);
    summary.days[kTotal].tally.add(amount);
  }
  // Bucket 0 stays out of the sum, so it can be smaller than the number of rows read.
  for (int bucket = 1; bucket <= 4; ++bucket) {
    summary.states[5].count += summary.states[bucket].count;
    summary.states[5].amount += summary.states[bucket].amount;
  }
  return summary;
}

QString summaryAmountText(qint64 amount) {
  return amountInMask(amount, QStringLiteral("999,999,999"));
}

QString summaryCountText(int count) {
  return amountInMask(count, QStringLiteral("999,999"));
}

QStringList summaryDayLines(const MemberSummary& summary) {
  QStringList lines;
  for (int i = 0; i <= kTotal; ++i) {
    const MemberSummary::DaySlot& slot = summary.days[i];
    if (slot.tally.count <= 0) continue;
    const QString head = i == kOther ? QStringLiteral("기타 ")
                         : i == kTotal ? QStringLiteral("합계 ")
                                       : slot.day + QStringLiteral("일 ");
    lines.append(head + summaryAmountText(slot.tally.amount) + QStringLiteral(" (") +
                 xIntToStrPad(slot.tally.count, 4) + u')');
  }
  return lines;
}
