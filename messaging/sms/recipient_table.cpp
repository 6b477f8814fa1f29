/*
 * Keeps a capped list of recipients whose marks, repeat flags and counts change together, and
 * tells from them which entries a group send reaches. An entry is appended first, may then be
 * marked as a repeat, and can later be excluded and re-admitted.
 */
#include "messaging/sms/recipient_table.h"

#include "foundation/routines/text_routines.h"

bool RecipientTable::append(RecipientEntry entry) {
  if (isFull()) return false;
  entry.Mark = kSend;
  // Only the first index of a phone is kept. It is taken before the entry goes in, while Count()
  // is still the new entry's index.
  if (!m_firstOfPhone.contains(entry.Phone)) m_firstOfPhone.insert(entry.Phone, Count());
  m_entries.append(std::move(entry));
  m_repeats.append(false);
  return true;
}

void RecipientTable::markRepeat(int index) {
  m_entries[index].Mark = kRepeat;
  m_repeats[index] = true;
  ++m_dupeCount;
}

void RecipientTable::toggleExclusion(int index) {
  if (index < 0 || index >= Count()) return;
  QChar& mark = m_entries[index].Mark;
  if (mark == kExcluded) {
    --m_excludeCount;
    // The 'x' has overwritten any '*', so the earlier mark comes from m_repeats.
    mark = m_repeats[index] ? kRepeat : kSend;
    if (mark == kRepeat) ++m_dupeCount;
  } else {
    if (mark == kRepeat) --m_dupeCount;
    mark = kExcluded;
    ++m_excludeCount;
  }
}

int RecipientTable::plannedCount(bool skipRepeats) const {
  // With 10 entries, 3 marked '*' and 2 marked 'x', this gives 5 when repeats are skipped and 8
  // when they are not.
  return Count() - ExcludeCount() - (skipRepeats ? DupeCount() : 0);
}

bool RecipientTable::isSent(int index, bool skipRepeats) const {
  const QChar mark = m_entries[index].Mark;
  return mark == kSend || (mark == kRepeat && !skipRepeats);
}

QString RecipientTable::listLine(int index) const {
  const RecipientEntry& e = m_entries[index];
  return e.Mark + xIntToStrPad(index + 1, 5) + QStringLiteral(")  ") + xPadRight(e.Phone, 16) + e.Name;
}

void SmsMarkDuplicate(RecipientTable& table, const QString& phone) {
  const int newest = table.Count() - 1;
  const int first = table.firstWithPhone(phone);
  if (first >= 0 && first < newest) table.markRepeat(newest);
}
