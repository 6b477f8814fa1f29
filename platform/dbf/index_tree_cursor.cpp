// Walking a tree and ordinal positions.

#include "dbf/index_tree.h"

namespace dbf::nsx {

Page& TreeCursor::pageAt(int level) const {
  return m_tree.file->page(m_path[level].page, level, m_tree.id, m_tree.g);
}

// From the entry at fromLevel down to a leaf, by the first or last child of
// each page on the way.
void TreeCursor::descend(int fromLevel, bool leftmost) {
  for (int level = fromLevel; level > 0; --level) {
    const Page& page = pageAt(level);
    m_path[level - 1].page = childPage(entryAt(page, m_tree.g, m_path[level].slot), m_tree.g);
    const Page& child = pageAt(level - 1);
    if (level - 1 > 0 && child.count() == 0) m_tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    m_path[level - 1].slot = leftmost ? 0 : child.count() - 1;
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
    while (level < height()) {
      const int slot = m_path[level].slot + (forward ? 1 : -1);
      if (slot >= 0 && slot < pageAt(level).count()) break;
      ++level;
    }
    if (level >= height()) return false;
    m_path[level].slot += forward ? 1 : -1;
    descend(level, forward);
    if (pageAt(0).count() > 0) return true;
  }
}

void TreeCursor::first() {
  const int top = height() - 1;
  m_path[top] = {m_tree.root->page, 0};
  if (top > 0 && pageAt(top).count() == 0) m_tree.file->corrupt(QStringLiteral("빈 뿌리 페이지가 있습니다"));
  descend(top, true);
  m_at = pageAt(0).count() > 0 || stepLeaf(true) ? At::Entry : At::End;
}

void TreeCursor::last() {
  const int top = height() - 1;
  m_path[top] = {m_tree.root->page, 0};
  const Page& root = pageAt(top);
  if (top > 0 && root.count() == 0) m_tree.file->corrupt(QStringLiteral("빈 뿌리 페이지가 있습니다"));
  m_path[top].slot = root.count() - 1;
  descend(top, false);
  m_at = pageAt(0).count() > 0 || stepLeaf(false) ? At::Entry : At::Start;
}

void TreeCursor::lowerBound(const char* target, int size) {
  const Geometry& g = m_tree.g;
  int level = height() - 1;
  m_path[level].page = m_tree.root->page;
  for (; level > 0; --level) {
    const Page& page = pageAt(level);
    const int n = page.count();
    if (n == 0) m_tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    // The last child whose separator is at or before target; the first
    // child's separator is not looked at.
    int low = 1, high = n;
    while (low < high) {
      const int mid = (low + high) / 2;
      if (compareBytes(entryAt(page, g, mid), g.sortSize(), target, size) <= 0) low = mid + 1;
      else high = mid;
    }
    m_path[level].slot = low - 1;
    m_path[level - 1].page = childPage(entryAt(page, g, low - 1), g);
  }
  const Page& leaf = pageAt(0);
  int low = 0, high = leaf.count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (compareBytes(entryAt(leaf, g, mid), g.sortSize(), target, size) < 0) low = mid + 1;
    else high = mid;
  }
  m_path[0].slot = low;
  m_at = low < leaf.count() || stepLeaf(true) ? At::Entry : At::End;
}

bool TreeCursor::next() { return step(true); }
bool TreeCursor::prev() { return step(false); }

bool TreeCursor::step(bool forward) {
  if (m_at != At::Entry) {
    if ((m_at == At::Start) != forward) return false;
    forward ? first() : last();
    return onEntry();
  }
  // Entries must come in strictly rising order (falling backwards): a walk
  // of a damaged tree ends rather than meeting an entry twice.
  std::array<char, kMaxKeyWidth + kRecNoSize> was;
  std::memcpy(was.data(), entry(), size_t(m_tree.g.sortSize()));
  const int slot = m_path[0].slot + (forward ? 1 : -1);
  if (slot >= 0 && slot < pageAt(0).count()) {
    m_path[0].slot = slot;
  } else if (!stepLeaf(forward)) {
    m_at = forward ? At::End : At::Start;
    return false;
  }
  const int order = std::memcmp(entry(), was.data(), size_t(m_tree.g.sortSize()));
  if (forward ? order <= 0 : order >= 0) m_tree.file->corrupt(QStringLiteral("항목의 순서가 어긋나 있습니다"));
  return true;
}

const char* TreeCursor::entry() const { return entryAt(pageAt(0), m_tree.g, m_path[0].slot); }

qint64 TreeCursor::rank(bool skipDeleted) const {
  if (m_at == At::Start) return 0;
  if (m_at == At::End) {
    const Totals totals = treeTotals(m_tree);
    return totals.count - (skipDeleted ? totals.deleted : 0);
  }
  const Geometry& g = m_tree.g;
  qint64 before = 0;
  for (int level = height() - 1; level >= 0; --level) {
    const Page& page = pageAt(level);
    if (level == 0 && !skipDeleted) {
      before += m_path[0].slot;
      continue;
    }
    for (int i = 0; i < m_path[level].slot; ++i) {
      const char* entry = entryAt(page, g, i);
      if (level == 0) before += entryDeleted(entry, g) ? 0 : 1;
      else before += qint64(childCount(entry, g)) - (skipDeleted ? qint64(childDeleted(entry, g)) : 0);
    }
  }
  return before;
}

void TreeCursor::toRank(qint64 rank, bool skipDeleted) {
  const Geometry& g = m_tree.g;
  m_at = At::End;
  if (rank < 0) return;
  int level = height() - 1;
  m_path[level].page = m_tree.root->page;
  for (; level > 0; --level) {
    const Page& page = pageAt(level);
    int i = 0;
    for (; i < page.count(); ++i) {
      const char* entry = entryAt(page, g, i);
      const qint64 below = qint64(childCount(entry, g)) - (skipDeleted ? qint64(childDeleted(entry, g)) : 0);
      if (rank < below) break;
      rank -= below;
    }
    if (i == page.count()) return;
    m_path[level].slot = i;
    m_path[level - 1].page = childPage(entryAt(page, g, i), g);
  }
  const Page& leaf = pageAt(0);
  for (int i = 0; i < leaf.count(); ++i) {
    if (skipDeleted && entryDeleted(entryAt(leaf, g, i), g)) continue;
    if (rank-- == 0) {
      m_path[0].slot = i;
      m_at = At::Entry;
      return;
    }
  }
}

Totals treeTotals(const Tree& tree) {
  const int top = tree.root->height - 1;
  return totalsOf(tree.file->page(tree.root->page, top, tree.id, tree.g), tree.g);
}

}  // namespace dbf::nsx
