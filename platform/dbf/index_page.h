#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>
#include <memory>
#include <vector>

// One page of a compound index file (.NSX): a node of a tag's B+tree.
//
// Every page is kPageSize bytes and starts with an 8-byte header: its kind
// (leaf or internal) at 0, its level (0 for a leaf) at 1, the tree it
// belongs to at 2 (uint16 LE), its entry count at 4 (uint16 LE). The entries
// follow, sorted, each of a fixed size for its tree:
//
//   leaf:      key (width bytes), record number (uint32 BE), flags (1 byte)
//   internal:  key, record number, child page, entries below, deleted
//              entries below (the last three uint32 LE)
//
// The key and the big-endian record number together are an entry's sort
// bytes, compared with memcmp, so rows of one key stand in record-number
// order. An internal entry holds the sort bytes of the first entry its child
// had when it was made: every entry of child i sorts at or after separator i
// and before separator i + 1 (the first separator of a page is not used).
// The counts below each child make ordinal positions cost one descent.
namespace dbf::nsx {

constexpr int kPageSize = 8192;
constexpr int kPageHeader = 8;
constexpr int kRecNoSize = 4;
// Keys longer than this are refused when a tag is made; every page still
// holds dozens of entries.
constexpr int kMaxKeyWidth = 240;
// Deeper than any tree of 2^32 rows can grow: a deeper tree is damaged.
constexpr int kMaxHeight = 12;

enum PageKind : quint8 { kFreePage = 0, kLeafPage = 1, kInternalPage = 2 };
constexpr quint8 kDeletedEntry = 1;  // leaf entry flag: the row has its deleted flag

// The entry sizes of one tree's pages.
struct Geometry {
  int width = 0;  // key bytes

  int sortSize() const { return width + kRecNoSize; }
  int leafEntrySize() const { return width + kRecNoSize + 1; }
  int internalEntrySize() const { return width + kRecNoSize + 12; }
  int leafCapacity() const { return (kPageSize - kPageHeader) / leafEntrySize(); }
  int internalCapacity() const { return (kPageSize - kPageHeader) / internalEntrySize(); }
  int entrySize(int level) const { return level == 0 ? leafEntrySize() : internalEntrySize(); }
  int capacity(int level) const { return level == 0 ? leafCapacity() : internalCapacity(); }
};

// Lexicographic order of byte strings; a proper prefix sorts first.
inline int compareBytes(const char* a, int aSize, const char* b, int bSize) {
  const int common = aSize < bSize ? aSize : bSize;
  const int c = std::memcmp(a, b, size_t(common));
  if (c != 0) return c;
  return aSize < bSize ? -1 : (aSize > bSize ? 1 : 0);
}

// A page held in memory, with the bytes changed since it was last written:
// the page header apart from a range of the entries, so that a change near
// the end of the entries is not written with every entry before it.
struct Page {
  std::unique_ptr<char[]> bytes;
  quint32 number = 0;
  // Where a page of a cache notes that it has changed, once.
  std::vector<quint32>* changedPages = nullptr;
  bool headerDirty = false;
  int dirtyFrom = kPageSize;
  int dirtyTo = 0;

  bool isDirty() const { return headerDirty || dirtyFrom < dirtyTo; }
  void touch(int from, int to) {
    if (!isDirty() && changedPages) changedPages->push_back(number);
    if (from < kPageHeader) {
      headerDirty = true;
      from = kPageHeader;
    }
    if (from >= to) return;
    dirtyFrom = from < dirtyFrom ? from : dirtyFrom;
    dirtyTo = to > dirtyTo ? to : dirtyTo;
  }
  void clean() {
    headerDirty = false;
    dirtyFrom = kPageSize;
    dirtyTo = 0;
  }

  quint8 kind() const { return quint8(bytes[0]); }
  int level() const { return quint8(bytes[1]); }
  quint16 tree() const { return qFromLittleEndian<quint16>(bytes.get() + 2); }
  int count() const { return qFromLittleEndian<quint16>(bytes.get() + 4); }
  void setCount(int count) {
    qToLittleEndian<quint16>(quint16(count), bytes.get() + 4);
    touch(4, 6);
  }
  // Makes the page an empty node of tree at level.
  void format(quint16 tree, int level);
};

// Fields of entries, given the entry's first byte.
inline quint32 entryRecNo(const char* entry, const Geometry& g) { return qFromBigEndian<quint32>(entry + g.width); }
inline bool entryDeleted(const char* entry, const Geometry& g) {
  return (quint8(entry[g.sortSize()]) & kDeletedEntry) != 0;
}
inline quint32 childPage(const char* entry, const Geometry& g) { return qFromLittleEndian<quint32>(entry + g.sortSize()); }
inline quint32 childCount(const char* entry, const Geometry& g) {
  return qFromLittleEndian<quint32>(entry + g.sortSize() + 4);
}
inline quint32 childDeleted(const char* entry, const Geometry& g) {
  return qFromLittleEndian<quint32>(entry + g.sortSize() + 8);
}

// Entry i of page, and the page offset it starts at.
inline int entryOffset(const Geometry& g, int level, int i) { return kPageHeader + i * g.entrySize(level); }
inline const char* entryAt(const Page& page, const Geometry& g, int i) {
  return page.bytes.get() + entryOffset(g, page.level(), i);
}

// Edits of a page; each marks the bytes it changes.
void insertEntry(Page& page, const Geometry& g, int i, const char* entry);
void removeEntry(Page& page, const Geometry& g, int i);
void setEntryDeleted(Page& page, const Geometry& g, int i, bool deleted);
void setChildCounts(Page& page, const Geometry& g, int i, quint32 count, quint32 deleted);
// Adds to the counts of child i (each delta -1, 0 or 1).
void addToChildCounts(Page& page, const Geometry& g, int i, int countDelta, int deletedDelta);
// Moves the entries from i on to the empty page target.
void moveTail(Page& page, Page& target, const Geometry& g, int i);
// An internal entry for child, headed by sortBytes (g.sortSize() bytes).
void makeInternalEntry(char* out, const Geometry& g, const char* sortBytes, quint32 child, quint32 count,
                       quint32 deleted);

// The entries below a page and how many of them are deleted.
struct Totals {
  qint64 count = 0;
  qint64 deleted = 0;
};
Totals totalsOf(const Page& page, const Geometry& g);

}  // namespace dbf::nsx
