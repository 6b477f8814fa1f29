#pragma once

#include "platform/dbf/index_entries.h"
#include "platform/dbf/index_file.h"

#include <array>

// One B+tree of an index file: walking it, finding entries and ordinal
// positions, and keeping it current entry by entry. Every page is reached
// through IndexFile::page(), which checks it, and every entry is read by a
// reader that stops at damage, so a damaged tree throws Failure(Corruption)
// rather than leading a walk astray; walks always end.
namespace dbf::nsx {

// A tree of a file, for the length of one operation (the root lives in the
// file's header and moves when the root splits).
struct Tree {
  IndexFile* file = nullptr;
  TreeRoot* root = nullptr;
  quint16 id = 0;
  Geometry g;

  Page& page(quint32 number, int level) const { return file->page(number, level, id, g); }
};

// Reads the entries of a page of a tree in order; damage throws
// Failure(Corruption) naming the page.
class PageScan {
 public:
  PageScan(const Tree& tree, const Page& page) : m_tree(tree), m_number(page.number), m_reader(page, tree.g) {}
  bool next() {
    if (m_reader.next()) return true;
    if (m_reader.damaged()) m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(m_number));
    return false;
  }
  // EntryReader::seek(), failing at damage.
  bool seek(const char* target, int size, bool strict, bool passFirst, Passed* passed, int* lcp) {
    if (m_reader.seek(target, size, strict, passFirst, passed, lcp)) return true;
    if (m_reader.damaged()) m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(m_number));
    return false;
  }
  // EntryReader::seekSlot(), failing at damage or a slot past the end.
  void seekSlot(int slot) {
    if (!m_reader.seekSlot(slot)) m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(m_number));
  }
  const Entry& entry() const { return m_reader.entry(); }
  int slot() const { return m_reader.slot(); }
  void resume(const Entry& e, int slot) { m_reader.resume(e, slot); }

 private:
  const Tree& m_tree;
  quint32 m_number;
  EntryReader m_reader;
};

// The child fields of the internal entry at offset of page, and where the
// entry ends, read without its key; damage throws Failure(Corruption).
struct ChildAt {
  EntryFields fields;
  int fieldsAt = 0;  // where the child page number starts
  int end = 0;
};
ChildAt childAt(const Tree& tree, const Page& page, int offset);

// The entries below a page and how many of them are deleted.
struct Totals {
  qint64 count = 0;
  qint64 deleted = 0;
};
Totals pageTotals(const Tree& tree, const Page& page);

// A place in a tree: on an entry, before the first or after the last. It
// stays meaningful while the tree does not change (the file's tree stamp);
// the owner keeps it across operations only that long.
class TreeCursor {
 public:
  enum class At { Entry, Start, End };

  TreeCursor() = default;
  explicit TreeCursor(const Tree& tree) : m_tree(tree) {}
  // The same place in a tree rebound for another operation.
  void rebind(const Tree& tree) { m_tree = tree; }

  void first();
  void last();
  // The first entry whose sort bytes are at or after target (size bytes,
  // up to the sort size: a shorter target is a prefix).
  void lowerBound(const char* target, int size);
  // To the next and previous entry; false when that leaves the entries.
  bool next();
  bool prev();

  At at() const { return m_at; }
  bool onEntry() const { return m_at == At::Entry; }
  // The sort bytes of the leaf entry at the cursor (onEntry() only).
  const char* entry() const { return m_entry.sort.data(); }
  qint64 recNo() const { return qFromBigEndian<quint32>(m_entry.sort.data() + m_tree.g.width); }
  bool deleted() const { return m_entry.fields.deleted; }

  // Entries before the cursor (all of them after the last), deleted ones
  // left out when skipDeleted.
  qint64 rank(bool skipDeleted) const;
  // To the entry of that rank, counted as rank() counts; after the last
  // when there is none.
  void toRank(qint64 rank, bool skipDeleted);

 private:
  struct Level {
    quint32 page = 0;
    int slot = 0;
    int offset = 0;  // where the entry at slot starts
  };

  int height() const { return m_tree.root->height; }
  Page& pageAt(int level) const { return m_tree.page(m_path[level].page, level); }
  void descend(int fromLevel, bool leftmost);
  // Makes slot of the page at level current, reading from its start.
  void seekSlot(int level, int slot);
  bool stepLeaf(bool forward);
  bool step(bool forward);

  Tree m_tree;
  std::array<Level, kMaxHeight> m_path{};
  Entry m_entry;  // the leaf entry at the cursor
  At m_at = At::Start;
};

// The number of entries and of deleted entries in the tree.
Totals treeTotals(const Tree& tree);

// Whether the entry with these sort bytes is in the tree; its deleted flag
// in *deleted when it is.
bool treeFind(const Tree& tree, const char* sortBytes, bool* deleted = nullptr);
// Adds a leaf entry; false when one with its sort bytes is there already.
bool treeInsert(const Tree& tree, const char* sortBytes, bool deleted);
// Removes the entry with these sort bytes; false when there is none.
bool treeRemove(const Tree& tree, const char* sortBytes);
// Sets the deleted flag of an entry; false when there is none.
bool treeSetDeleted(const Tree& tree, const char* sortBytes, bool deleted);

// Reads the whole tree and checks it: page kinds and levels, entries that
// read and stand in order within their parents' bounds, counts that add
// up, record numbers up to maxRecNo, no page reached twice.
// Failure(Corruption) else.
void verifyTree(const Tree& tree, qint64 maxRecNo);

}  // namespace dbf::nsx
