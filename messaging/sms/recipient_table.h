#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One recipient of a sender screen's list.
struct RecipientEntry {
  QString Key;       // key of the source row (group lists with a key field)
  QString Phone;     // the number as it is sent
  QString Name;      // what ".NAME" becomes
  QString DateText;  // what ".DATE" becomes
  // ' ' send, '*' repeat of another entry's phone, 'x' left out by the user.
  QChar Mark = u' ';
};

// The recipients of a sender screen: at most kCapacity entries, numbered
// from 1 in the screen's list. Built by the request routines
// (recipient_lists.h) or from a spreadsheet, then moved into the screen.
//
// The counts follow the marks: DupeCount() is the number of entries marked
// '*', ExcludeCount() of those marked 'x'. A repeat the user leaves out is
// counted as left out only, and gets its '*' back when re-admitted, so the
// planned number of a group never counts an entry twice.
//
// Phones are found again through a hash, so marking the repeats of a whole
// list takes one pass. Not thread-safe.
class RecipientTable {
 public:
  static constexpr int kCapacity = 69999;
  static constexpr QChar kSend = u' ';
  static constexpr QChar kRepeat = u'*';
  static constexpr QChar kExcluded = u'x';

  int Count() const { return int(m_entries.size()); }
  int DupeCount() const { return m_dupeCount; }
  int ExcludeCount() const { return m_excludeCount; }
  // Entries of the source left out of the table for not being a mobile
  // number (smsMobileNumber), as the list's builder counted them.
  int RefusedCount() const { return m_refusedCount; }
  void setRefusedCount(int count) { m_refusedCount = count; }
  bool isFull() const { return Count() >= kCapacity; }

  // Appends entry with the mark ' '; false, and nothing added, when full.
  bool append(RecipientEntry entry);
  // REQUIRES: 0 <= index < Count().
  const RecipientEntry& entry(int index) const { return m_entries[index]; }
  const QList<RecipientEntry>& entries() const { return m_entries; }

  // The index of the first entry whose phone is exactly phone; -1 for none.
  int firstWithPhone(const QString& phone) const { return m_firstOfPhone.value(phone, -1); }
  // Marks entry index as a repeat ('*'). REQUIRES: its mark is ' '.
  void markRepeat(int index);
  // The user's exclusion (F4): 'x' becomes what the entry was before
  // (' ' or '*'), anything else becomes 'x'. An index outside the table
  // changes nothing.
  void toggleExclusion(int index);

  // The entries a group send reaches: those marked ' ', and with
  // skipRepeats false also those marked '*'.
  int plannedCount(bool skipRepeats) const;
  // Whether a group send reaches entry index.
  bool isSent(int index, bool skipRepeats) const;

  // The line of entry index in the list: the mark, the number (index + 1)
  // right-aligned in 5, ")  ", the phone padded or cut to 16 bytes, the
  // name. The name starts at character 26.
  QString listLine(int index) const;

 private:
  QList<RecipientEntry> m_entries;
  QList<bool> m_repeats;  // per entry, whether it was marked a repeat
  QHash<QString, int> m_firstOfPhone;
  int m_dupeCount = 0;
  int m_excludeCount = 0;
  int m_refusedCount = 0;
};

// The group list's repeat rule: when phone is that of an earlier entry,
// the newest entry is marked '*'. REQUIRES: the table is not empty and
// phone is the newest entry's.
void SmsMarkDuplicate(RecipientTable& table, const QString& phone);
