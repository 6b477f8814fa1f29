// Walking a tree and ordinal positions. Entries are read forwards only, so
// a step back within a page reads the page again from its start; a page
// holds a few hundred entries, and walks run forwards far more often.

#include "platform/dbf/index_tree.h"

namespace dbf::nsx {

// Steps over the key by its lengths alone: the head and tail, then the record number's varint,
// after which the child fields begin. Each bound is tested before the bytes behind it are read,
// since offset may come from a damaged page.
ChildAt childAt(const Tree& tree, const Page& page, int offset) {
  const char* bytes = page.bytes.get();
  const int used = page.used();
  ChildAt at;
  quint64 recNo = 0;
  int varint = 0;
  if (offset < used && offset + headSize(bytes[offset]) <= used) {
    const int from = offset + headSize(bytes[offset]) + tailLength(bytes + offset);
    if (from <= used) varint = readVarint(bytes + from, bytes + used, &recNo);
    at.fieldsAt = from + varint;
  }
  // varint is still 0 when a bounds test above failed, so this one check covers those cases as
  // well as an unreadable record number.
  if (varint == 0 || at.fieldsAt + kChildFields > used)
    tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(page.number));
  at.fields = childFields(bytes + at.fieldsAt);
  // The next entry starts here, so callers walk a page by passing end back in as the offset.
  at.end = at.fieldsAt + kChildFields;
  return at;
}

// A leaf keeps its own counts; an internal page is summed from its child fields without visiting
// the children. Children of 40 entries (2 deleted) and 35 (none) give 75 and 2.
Totals pageTotals(const Tree& tree, const Page& page) {
  if (page.level() == 0) return {page.count(), page.deletedCount()};
  Totals totals;
  int offset = kPageHeader;
  for (int i = 0; i < page.count(); ++i) {
    const ChildAt child = childAt(tree, page, offset);
    totals.count += child.fields.count;
    totals.deleted += child.fields.deletedBelow;
    offset = child.end;
  }
  return totals;
}

// The page number at this level of m_path must be set already. m_entry is filled only at the leaf,
// because the levels above need no more than the entry's offset.
void TreeCursor::seekSlot(int level, int slot) {
  const Page& page = pageAt(level);
  if (slot < 0 || slot >= page.count()) m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(page.number));
  PageScan scan(m_tree, page);
  scan.seekSlot(slot);
  m_path[level].slot = slot;
  m_path[level].offset = scan.entry().offset;
  if (level == 0) m_entry = scan.entry();
}

// From the entry at fromLevel down to a leaf, by the first or last child of
// each page on the way.
void TreeCursor::descend(int fromLevel, bool leftmost) {
  for (int level = fromLevel; level > 0; --level) {
    m_path[level - 1].page = childAt(m_tree, pageAt(level), m_path[level].offset).fields.child;
    const Page& child = pageAt(level - 1);
    // An empty leaf is accepted, an empty internal page is not. m_entry is left as it was, so
    // callers check the leaf's count and go on with stepLeaf().
    if (child.count() == 0) {
      if (level - 1 > 0) m_tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
      m_path[0].slot = 0;
      m_path[0].offset = kPageHeader;
      return;
    }
    // The first entry starts right after the page header, so going left needs no scan until the
    // leaf, where the entry itself must be read.
    if (leftmost) {
      m_path[level - 1].slot = 0;
      m_path[level - 1].offset = kPageHeader;
      if (level - 1 == 0) seekSlot(0, 0);
    } else {
      seekSlot(level - 1, child.count() - 1);
    }
  }
}

// To the first entry of the next leaf that has one (forward), or the last
// entry of the previous one; false when there is none.
bool TreeCursor::stepLeaf(bool forward) {
  // A sound tree has fewer empty leaves than pages; more means pages
  // reached twice.
  for (quint32 empty = 0;; ++empty) {
    if (empty > m_tree.file->pageCount()) m_tree.file->corrupt(QStringLiteral("페이지가 두 번 쓰입니다"));
    int level = 1;
    // Climbs to the lowest level that has a sibling in this direction. In a tree of height 3, if
    // the level 1 page is at its last child and the root at slot 0 of 2, the root moves to slot 1
    // and the descent starts from there.
    while (level < height()) {
      const int slot = m_path[level].slot + (forward ? 1 : -1);
      if (slot >= 0 && slot < pageAt(level).count()) break;
      ++level;
    }
    if (level >= height()) return false;
    if (forward) {
      // The end of the current entry is the start of the next, which saves rereading the page;
      // going backwards has no such shortcut.
      m_path[level].offset = childAt(m_tree, pageAt(level), m_path[level].offset).end;
      ++m_path[level].slot;
    } else {
      seekSlot(level, m_path[level].slot - 1);
    }
    descend(level, forward);
    if (pageAt(0).count() > 0) return true;
  }
}

void TreeCursor::first() {
  const int top = height() - 1;
  m_path[top] = {m_tree.root->page, 0, kPageHeader};
  const Page& root = pageAt(top);
  if (top > 0 && root.count() == 0) m_tree.file->corrupt(QStringLiteral("빈 뿌리 페이지가 있습니다"));
  if (top == 0) {
    // An empty tree puts first() at End, while last() puts it at Start, so each call leaves the
    // cursor on the side it was heading for.
    m_at = root.count() > 0 ? (seekSlot(0, 0), At::Entry) : At::End;
    return;
  }
  descend(top, true);
  // The descent may stop at an empty leaf, in which case stepLeaf() looks for the nearest one with
  // entries.
  m_at = pageAt(0).count() > 0 || stepLeaf(true) ? At::Entry : At::End;
}

void TreeCursor::last() {
  const int top = height() - 1;
  m_path[top] = {m_tree.root->page, 0, kPageHeader};
  const Page& root = pageAt(top);
  if (root.count() == 0) {
    if (top > 0) m_tree.file->corrupt(QStringLiteral("빈 뿌리 페이지가 있습니다"));
    m_at = At::Start;
    return;
  }
  seekSlot(top, root.count() - 1);
  descend(top, false);
  m_at = pageAt(0).count() > 0 || stepLeaf(false) ? At::Entry : At::Start;
}

void TreeCursor::lowerBound(const char* target, int size) {
  int level = height() - 1;
  m_path[level].page = m_tree.root->page;
  for (; level > 0; --level) {
    const Page& page = pageAt(level);
    if (page.count() == 0) m_tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    // The last child whose separator is at or before target; the first
    // child's separator is not looked at.
    PageScan scan(m_tree, page);
    Passed passed;
    int lcp = 0;
    // The scan stops at the first separator after target, and passed holds the child before it:
    // with separators 10, 20 and 30, target 25 stops at 30 and takes 20. The result is ignored
    // because running off the end simply means the last child.
    scan.seek(target, size, true, true, &passed, &lcp);
    m_path[level] = {page.number, passed.slot, passed.offset};
    m_path[level - 1].page = passed.fields.child;
  }
  const Page& leaf = pageAt(0);
  PageScan scan(m_tree, leaf);
  Passed passed;
  int lcp = 0;
  if (scan.seek(target, size, false, false, &passed, &lcp)) {
    m_path[0].slot = scan.slot();
    m_path[0].offset = scan.entry().offset;
    m_entry = scan.entry();
    m_at = At::Entry;
    return;
  }
  // Every entry of this leaf is before target, so the answer is the first entry of a later leaf.
  // stepLeaf() works from level 1 up and does not use the slot set here.
  m_path[0].slot = leaf.count();
  m_path[0].offset = leaf.used();
  m_at = stepLeaf(true) ? At::Entry : At::End;
}

bool TreeCursor::next() { return step(true); }
bool TreeCursor::prev() { return step(false); }

bool TreeCursor::step(bool forward) {
  if (m_at != At::Entry) {
    // From Start only a forward step moves, to the first entry; from End only a backward step
    // does, to the last.
    if ((m_at == At::Start) != forward) return false;
    forward ? first() : last();
    return onEntry();
  }
  // Entries must come in strictly rising order (falling backwards): a walk
  // of a damaged tree ends rather than meeting an entry twice.
  const SortBytes was = m_entry.sort;
  const int slot = m_path[0].slot;
  if (forward && slot + 1 < pageAt(0).count()) {
    PageScan scan(m_tree, pageAt(0));
    // An entry is stored relative to the one before it, so the scan picks up from the entry held
    // by the cursor instead of the start of the page.
    scan.resume(m_entry, slot);
    scan.next();
    m_entry = scan.entry();
    m_path[0] = {m_path[0].page, slot + 1, m_entry.offset};
  } else if (!forward && slot > 0) {
    seekSlot(0, slot - 1);
  } else if (!stepLeaf(forward)) {
    m_at = forward ? At::End : At::Start;
    return false;
  }
  // The record number is part of the comparison, so rows of one key still rise strictly and
  // equality means the same entry was met again.
  const int order = std::memcmp(m_entry.sort.data(), was.data(), size_t(m_tree.g.sortSize()));
  if (forward ? order <= 0 : order >= 0) m_tree.file->corrupt(QStringLiteral("항목의 순서가 어긋나 있습니다"));
  return true;
}

// Adds up the counts of the children left of the path at each level, then the position in the
// leaf. After children of 40 and 35 entries, slot 7 of the leaf has rank 82.
qint64 TreeCursor::rank(bool skipDeleted) const {
  if (m_at == At::Start) return 0;
  if (m_at == At::End) {
    const Totals totals = treeTotals(m_tree);
    return totals.count - (skipDeleted ? totals.deleted : 0);
  }
  qint64 before = 0;
  for (int level = height() - 1; level > 0; --level) {
    const Page& page = pageAt(level);
    int offset = kPageHeader;
    for (int i = 0; i < m_path[level].slot; ++i) {
      const ChildAt child = childAt(m_tree, page, offset);
      before += qint64(child.fields.count) - (skipDeleted ? qint64(child.fields.deletedBelow) : 0);
      offset = child.end;
    }
  }
  if (!skipDeleted) return before + m_path[0].slot;
  // The leaf's header has only a total of deleted entries, so those before the cursor must be
  // counted one by one. A deleted entry gets the rank of the next live one.
  PageScan scan(m_tree, pageAt(0));
  while (scan.next() && scan.slot() < m_path[0].slot) before += scan.entry().fields.deleted ? 0 : 1;
  return before;
}

void TreeCursor::toRank(qint64 rank, bool skipDeleted) {
  // Set first so that each early return, for a negative rank or one past the last entry, leaves
  // the cursor at End.
  m_at = At::End;
  if (rank < 0) return;
  int level = height() - 1;
  m_path[level].page = m_tree.root->page;
  for (; level > 0; --level) {
    const Page& page = pageAt(level);
    int offset = kPageHeader;
    int i = 0;
    ChildAt child;
    for (; i < page.count(); ++i) {
      child = childAt(m_tree, page, offset);
      const qint64 below = qint64(child.fields.count) - (skipDeleted ? qint64(child.fields.deletedBelow) : 0);
      // rank becomes relative to the child taken: rank 50 over children of 40 and 35 leaves 10 in
      // the second. A child with nothing to count is passed over, as rank is never below 0 here.
      if (rank < below) break;
      rank -= below;
      offset = child.end;
    }
    if (i == page.count()) return;
    m_path[level].slot = i;
    m_path[level].offset = offset;
    m_path[level - 1].page = child.fields.child;
  }
  PageScan scan(m_tree, pageAt(0));
  while (scan.next()) {
    if (skipDeleted && scan.entry().fields.deleted) continue;
    // Only entries that count use up rank, so the one met when it has reached 0 is the one wanted.
    if (rank-- == 0) {
      m_path[0].slot = scan.slot();
      m_path[0].offset = scan.entry().offset;
      m_entry = scan.entry();
      m_at = At::Entry;
      return;
    }
  }
}

// Reads just the root page, whose child fields cover everything below, so the cost does not grow
// with the number of entries.
Totals treeTotals(const Tree& tree) { return pageTotals(tree, tree.page(tree.root->page, tree.root->height - 1)); }

}  // namespace dbf::nsx
