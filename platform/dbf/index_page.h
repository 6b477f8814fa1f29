#pragma once

#include <QByteArrayView>
#include <QtEndian>
#include <QtGlobal>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// One page of a compound index file (.NSX): a node of a tag's B+tree.
//
// Every page is kPageSize bytes and starts with a kPageHeader-byte header:
// its kind (leaf or internal) at 0, its level (0 for a leaf) at 1, the tree
// it belongs to at 2 (uint16), its entry count at 4 (uint16), the end of its
// entries at 6 (uint16), a leaf's deleted entries at 8 (uint16), and at 16
// the sequence number of the last journalled update that changed it
// (uint64); every number little-endian. The entries follow, sorted, packed
// one after another:
//
//   leaf:      head, tail, varint(record number * 2 + deleted)
//   internal:  head, tail, varint(record number), child page,
//              entries below, deleted entries below (the last three uint32)
//
// An entry's key is stored without the pad bytes at its end (blanks for a
// character key), and without the bytes it shares with the key before it
// on the page; the rest of it is its tail. The head says how many bytes it
// shares and how long the tail is: mostly in one byte, the bytes of the key
// before that it does not share (at most 14) times 16 plus the tail's
// length (at most 15); else kLongHead, then the bytes shared and the tail's
// length (a byte each). The first entry of a page shares nothing, so every
// page reads on its own. The varint holds seven bits a byte, low bits
// first.
//
// An entry's sort bytes are its whole key (padded back to the tree's width)
// and its record number (uint32, big-endian), compared with memcmp, so rows
// of one key stand in record-number order. An internal entry holds the sort
// bytes of the first entry its child had when it was made: every entry of
// child i sorts at or after separator i and before separator i + 1 (the
// first separator of a page is not used). The counts below each child make
// ordinal positions cost one descent.
namespace dbf::nsx {

constexpr int kPageSize = 4096;
// The file's header takes the first two page slots: tree pages are
// numbered from kFirstPage.
constexpr quint32 kFirstPage = 2;
constexpr int kHeaderBytes = int(kFirstPage) * kPageSize;
constexpr int kPageHeader = 24;
constexpr int kRecNoSize = 4;
// Keys longer than this are refused when a tag is made; every page still
// holds a dozen entries.
constexpr int kMaxKeyWidth = 240;
// Deeper than any tree of 2^32 rows can grow: a deeper tree is damaged.
constexpr int kMaxHeight = 12;
constexpr int kMaxVarint = 5;
constexpr quint8 kLongHead = 0xF0;
constexpr int kMaxHead = 3;
constexpr int kChildFields = 12;  // child page, entries below, deleted below
constexpr int kMaxEntrySize = kMaxHead + kMaxKeyWidth + kMaxVarint + kChildFields;

enum PageKind : quint8 { kFreePage = 0, kLeafPage = 1, kInternalPage = 2 };

// Where the page header keeps its numbers.
namespace field {
constexpr int kKind = 0;
constexpr int kLevel = 1;
constexpr int kTree = 2;
constexpr int kCount = 4;
constexpr int kUsed = 6;
constexpr int kDeleted = 8;
constexpr int kFreeNext = 12;  // a free page: the next free page
constexpr int kSequence = 16;
}  // namespace field

// The key geometry of one tree.
struct Geometry {
  int width = 0;   // key bytes
  char pad = ' ';  // the byte keys are padded with (inverted for a descending tag)

  int sortSize() const { return width + kRecNoSize; }
  // The largest entry of a level, and the room an insertion there needs at
  // most: the entry, and what the encoding of the entry after it may grow
  // (its whole key, and a long head).
  int maxEntry(int level) const { return kMaxHead + width + kMaxVarint + (level > 0 ? kChildFields : 0); }
  int roomToInsert(int level) const { return maxEntry(level) + width + kMaxHead - 1; }
};

// The sort bytes of an entry, for keys up to the widest a tag may have.
using SortBytes = std::array<char, kMaxKeyWidth + kRecNoSize>;

// Lexicographic order of byte strings; a proper prefix sorts first.
inline int compareBytes(const char* a, int aSize, const char* b, int bSize) {
  const int common = aSize < bSize ? aSize : bSize;
  const int c = std::memcmp(a, b, size_t(common));
  if (c != 0) return c;
  return aSize < bSize ? -1 : (aSize > bSize ? 1 : 0);
}

// Receives every change made to a page, so that it can be written or
// journalled.
class EditSink {
 public:
  virtual void spliced(quint32 page, int at, int removed, QByteArrayView inserted) = 0;

 protected:
  ~EditSink() = default;
};

// The one edit of a page's bytes: [at, kPageSize) becomes inserted followed
// by what stood at at + removed, cut at the end of the page, or filled up
// with zeros. live: the bytes from there on are known to be zeros.
void splice(char* page, int at, int removed, QByteArrayView inserted, int live = kPageSize);

// Every kRestartEvery-th entry of a page from the first on, as seeks read
// them, whole, so that a later seek starts near its goal rather than at the
// first entry (EntryReader::seek()). Kept in memory only; an edit of the
// page drops the points at and after the bytes it changes.
constexpr int kRestartEvery = 16;
struct Restarts {
  // Every number of a point fits a page: two bytes each.
  struct Point {
    quint16 slot;
    quint16 offset;
    quint16 end;
    quint16 length;
    quint16 shared;
  };
  std::vector<Point> points;
  std::vector<char> sorts;  // the sort bytes of each point, one after another

  void keepBefore(int at, int sortSize);
  void clear() {
    points.clear();
    sorts.clear();
  }
};

// A page held in memory. Every change goes through splice(), which tells
// the sink.
struct Page {
  std::unique_ptr<char[]> bytes;
  quint32 number = 0;
  EditSink* sink = nullptr;
  // Filled in by seeks.
  mutable std::unique_ptr<Restarts> restarts;

  quint8 kind() const { return quint8(bytes[field::kKind]); }
  int level() const { return quint8(bytes[field::kLevel]); }
  quint16 tree() const { return u16(field::kTree); }
  int count() const { return u16(field::kCount); }
  int used() const { return u16(field::kUsed); }
  int deletedCount() const { return u16(field::kDeleted); }
  quint64 sequence() const { return qFromLittleEndian<quint64>(bytes.get() + field::kSequence); }

  void splice(int at, int removed, QByteArrayView inserted);
  // Overwrites bytes in place; keepsEntries says that no entry moves and
  // no key changes (counts, flags).
  void set(int at, QByteArrayView bytes, bool keepsEntries = false);
  // Sets the entry count, the end of the entries and the deleted entries.
  void setCounts(int count, int used, int deleted, bool keepsEntries = false);
  // Makes the page an empty node of tree at level.
  void format(quint16 tree, int level);

 private:
  quint16 u16(int at) const { return qFromLittleEndian<quint16>(bytes.get() + at); }
};

// --- Entries ---------------------------------------------------------------

// What an entry holds besides its sort bytes.
struct EntryFields {
  bool deleted = false;   // leaf
  quint32 child = 0;      // internal: the child page and its entries
  quint32 count = 0;
  quint32 deletedBelow = 0;
};

// The size of the head that starts with first.
inline int headSize(char first) { return quint8(first) >= kLongHead ? kMaxHead : 1; }
// The length of the tail of the entry at p.
inline int tailLength(const char* p) { return quint8(p[0]) >= kLongHead ? quint8(p[2]) : quint8(p[0]) & 0x0F; }
// Reads the head at p (before limit) of an entry that follows one whose
// stored key is previousLength bytes: its size, or 0 when it is cut off.
// The bytes shared are below zero when the head is damaged.
inline int readHead(const char* p, const char* limit, int previousLength, int* shared, int* tail) {
  if (limit - p < 1) return 0;
  const quint8 first = quint8(p[0]);
  if (first < kLongHead) {
    *shared = previousLength - (first >> 4);
    *tail = first & 0x0F;
    return 1;
  }
  if (limit - p < kMaxHead) return 0;
  *shared = quint8(p[1]);
  *tail = quint8(p[2]);
  return kMaxHead;
}

// The child fields of an internal entry, which start at f.
inline EntryFields childFields(const char* f) {
  return {false, qFromLittleEndian<quint32>(f), qFromLittleEndian<quint32>(f + 4), qFromLittleEndian<quint32>(f + 8)};
}

// The length of key (g.width bytes) without the pad bytes at its end.
int storedLength(const char* key, const Geometry& g);

// Encodes an entry of level into out (at least g.maxEntry(level) bytes)
// that takes its first shared key bytes from the entry before it, whose
// stored key is previousLength bytes (0 for the first entry of a page);
// returns its size. length: the stored length of its key. Any shared up to
// the bytes the two stored keys have in common makes an entry that reads
// right; the most makes the smallest.
int encodeEntry(char* out, const Geometry& g, int level, int previousLength, int shared, const char* sort, int length,
                const EntryFields& fields);
inline int encodeEntry(char* out, const Geometry& g, int level, int previousLength, int shared, const char* sort,
                       const EntryFields& fields) {
  return encodeEntry(out, g, level, previousLength, shared, sort, storedLength(sort, g), fields);
}
// The key bytes an entry whose stored key is sort (length bytes) can take
// from one before it whose stored key is previous: the most.
int sharedPrefix(const char* previous, int previousLength, const char* sort, int length);

// Reads the varint at p (up to limit); its size, or 0 when it is damaged.
int readVarint(const char* p, const char* limit, quint64* value);

}  // namespace dbf::nsx
