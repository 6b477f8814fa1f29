#pragma once

#include "platform/dbf/index_page.h"

// Reading the entries of an index page (index_page.h): one after another,
// each key rebuilt from the bytes it shares with the key before, and
// seeking the place of a key from the page's remembered points.
namespace dbf::nsx {

// One entry as read: its sort bytes and fields, its stored key length, and
// where it lies on its page.
struct Entry {
  SortBytes sort{};
  int length = 0;  // of the stored key
  int shared = 0;  // bytes of it taken from the entry before
  // Sort bytes in common with the entry before (0 for the first); at least
  // shared for an entry a seek passed without reading it whole.
  int lcp = 0;
  EntryFields fields;
  int offset = 0;
  int end = 0;

  // A leaf entry's deleted flag is the low bit of its varint's first byte.
  int flagAt(const char* page) const { return offset + headSize(page[offset]) + length - shared; }
};

// What a seek passed over last: the entry before the one it stopped at.
struct Passed {
  bool any = false;
  int slot = -1;
  int offset = 0;
  int end = 0;
  int length = 0;  // of its stored key
  int lcp = 0;     // sort bytes in common with the target
  EntryFields fields;
};

// Reads the entries of a page in order, rebuilding each one's key. A page
// whose entries do not read (a damaged page) stops the reader with
// damaged() set.
class EntryReader {
 public:
  EntryReader(const Page& page, const Geometry& g);

  // To the next entry; false after the last, or at damage.
  bool next();
  // From before the first entry to the first that sorts after target (size
  // bytes, compared as compareBytes() does): strictly after, or at or after
  // it; the first entry passed without a look when passFirst (the first
  // separator of an internal page). False when none does. The entries
  // passed are told apart from the target by the bytes they share with the
  // entry before, so few are compared byte by byte. *passed: the last one
  // passed; *lcp: the sort bytes the entry stopped at has in common with
  // target.
  bool seek(const char* target, int size, bool strict, bool passFirst, Passed* passed, int* lcp);
  bool damaged() const { return m_damaged; }
  // The entry read last (valid after next() returned true).
  const Entry& entry() const { return m_entry; }
  int slot() const { return m_slot; }

  // Reads on from a known entry: e (sort bytes and length) is entry slot,
  // whose bytes end at end.
  void resume(const Entry& e, int slot);
  // From before the first entry to the entry at slot (from the restart
  // point nearest before it); false when the page has none there.
  bool seekSlot(int slot);

 private:
  Restarts& restarts() const;
  // Notes the entry read last as a restart point when it is the next one due.
  void notePoint();
  bool pointDue(int slot) const;
  // Passes the entries after the current one that share more than matched
  // key bytes with the entry before them: where the current entry sorts
  // below a target it has matched bytes in common with, so do they, and
  // only their tails are copied. False when it passed none.
  bool skimBelow(int matched);
  // Makes the entry a skim passed last the current one, read whole.
  void complete(int slot, int offset, int end, int length, int shared);
  // Makes restart point number point the entry read last.
  void restartAt(int point);
  // The restart point to seek from: the last one that sorts before target
  // (at or before when strict), past the first when passFirst; -1 for none.
  int restartFor(const char* target, int size, bool strict, bool passFirst) const;

  const Page& m_source;
  const char* m_page;
  int m_used;
  int m_count;
  int m_level;
  Geometry m_g;
  Entry m_entry;
  int m_slot = -1;
  bool m_damaged = false;
};

}  // namespace dbf::nsx
