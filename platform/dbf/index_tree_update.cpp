// Keeping a tree current entry by entry. Inserts split full pages on the
// way down, so a split never has to climb back up; a page left empty is
// taken out of its parent and freed, so trees do not fill with empty
// pages as keys move.

#include "dbf/index_tree.h"

#include "failure.h"

#include <vector>

namespace dbf::nsx {
namespace {

struct Step {
  quint32 page;
  int slot;
};

// The child of an internal page that holds target, as
// TreeCursor::lowerBound() chooses it.
int childSlot(const Page& page, const Geometry& g, const char* target) {
  int low = 1, high = page.count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (std::memcmp(entryAt(page, g, mid), target, size_t(g.sortSize())) <= 0) low = mid + 1;
    else high = mid;
  }
  return low - 1;
}

int leafSlot(const Page& page, const Geometry& g, const char* target) {
  int low = 0, high = page.count();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (std::memcmp(entryAt(page, g, mid), target, size_t(g.sortSize())) < 0) low = mid + 1;
    else high = mid;
  }
  return low;
}

Page& pageOf(const Tree& tree, quint32 number, int level) { return tree.file->page(number, level, tree.id, tree.g); }

// Splits the full child at slot of parent in two; the right half goes to a
// new page with its own entry in parent.
void splitChild(const Tree& tree, Page& parent, int slot, int childLevel) {
  const Geometry& g = tree.g;
  const quint32 leftNumber = childPage(entryAt(parent, g, slot), g);
  const quint32 rightNumber = tree.file->newPage(tree.id, childLevel);
  Page& left = pageOf(tree, leftNumber, childLevel);
  Page& right = pageOf(tree, rightNumber, childLevel);
  moveTail(left, right, g, left.count() / 2);
  const Totals leftTotals = totalsOf(left, g), rightTotals = totalsOf(right, g);
  setChildCounts(parent, g, slot, quint32(leftTotals.count), quint32(leftTotals.deleted));
  std::vector<char> entry(size_t(g.internalEntrySize()));
  makeInternalEntry(entry.data(), g, entryAt(right, g, 0), rightNumber, quint32(rightTotals.count),
                    quint32(rightTotals.deleted));
  insertEntry(parent, g, slot + 1, entry.data());
}

// Puts a new root above the old one, with the old root as its only child.
void growRoot(const Tree& tree) {
  const Geometry& g = tree.g;
  const int height = tree.root->height;
  if (height >= kMaxHeight) tree.file->corrupt(QStringLiteral("트리가 너무 깊습니다"));
  const quint32 rootNumber = tree.file->newPage(tree.id, height);
  Page& oldRoot = pageOf(tree, tree.root->page, height - 1);
  Page& root = pageOf(tree, rootNumber, height);
  const Totals totals = totalsOf(oldRoot, g);
  std::vector<char> separator(size_t(g.sortSize()), '\0');
  if (oldRoot.count() > 0) std::memcpy(separator.data(), entryAt(oldRoot, g, 0), separator.size());
  std::vector<char> entry(size_t(g.internalEntrySize()));
  makeInternalEntry(entry.data(), g, separator.data(), tree.root->page, quint32(totals.count), quint32(totals.deleted));
  insertEntry(root, g, 0, entry.data());
  *tree.root = {rootNumber, height + 1};
}

// Descends to the leaf of target, adding the deltas to the counts on the
// way; the path, root first, in *path.
void descendCounting(const Tree& tree, const char* target, int countDelta, int deletedDelta, std::vector<Step>* path) {
  const Geometry& g = tree.g;
  quint32 number = tree.root->page;
  for (int level = tree.root->height - 1; level > 0; --level) {
    Page& page = pageOf(tree, number, level);
    if (page.count() == 0) tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    const int slot = childSlot(page, g, target);
    if (countDelta != 0 || deletedDelta != 0) addToChildCounts(page, g, slot, countDelta, deletedDelta);
    path->push_back({number, slot});
    number = childPage(entryAt(page, g, slot), g);
  }
  path->push_back({number, leafSlot(pageOf(tree, number, 0), g, target)});
}

}  // namespace

bool treeFind(const Tree& tree, const char* sortBytes, bool* deleted) {
  TreeCursor cursor(tree);
  cursor.lowerBound(sortBytes, tree.g.sortSize());
  if (!cursor.onEntry() || std::memcmp(cursor.entry(), sortBytes, size_t(tree.g.sortSize())) != 0) return false;
  if (deleted) *deleted = cursor.deleted();
  return true;
}

bool treeInsert(const Tree& tree, const char* leafEntry) {
  if (treeFind(tree, leafEntry)) return false;
  const Geometry& g = tree.g;
  const int deleted = entryDeleted(leafEntry, g) ? 1 : 0;
  {
    const int top = tree.root->height - 1;
    if (pageOf(tree, tree.root->page, top).count() >= g.capacity(top)) growRoot(tree);
  }
  quint32 number = tree.root->page;
  for (int level = tree.root->height - 1; level > 0; --level) {
    Page& page = pageOf(tree, number, level);
    if (page.count() == 0) tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    int slot = childSlot(page, g, leafEntry);
    if (pageOf(tree, childPage(entryAt(page, g, slot), g), level - 1).count() >= g.capacity(level - 1)) {
      splitChild(tree, page, slot, level - 1);
      if (std::memcmp(entryAt(page, g, slot + 1), leafEntry, size_t(g.sortSize())) <= 0) ++slot;
    }
    addToChildCounts(page, g, slot, 1, deleted);
    number = childPage(entryAt(page, g, slot), g);
  }
  Page& leaf = pageOf(tree, number, 0);
  insertEntry(leaf, g, leafSlot(leaf, g, leafEntry), leafEntry);
  return true;
}

bool treeRemove(const Tree& tree, const char* sortBytes) {
  bool wasDeleted = false;
  if (!treeFind(tree, sortBytes, &wasDeleted)) return false;
  const Geometry& g = tree.g;
  std::vector<Step> path;  // root first
  descendCounting(tree, sortBytes, -1, wasDeleted ? -1 : 0, &path);
  Page& leaf = pageOf(tree, path.back().page, 0);
  removeEntry(leaf, g, path.back().slot);
  if (leaf.count() > 0 || path.size() == 1) return true;

  // The empty leaf and the ancestors that hold nothing else go; the
  // lowest ancestor with other children keeps the rest. The root stays.
  const int leafIndex = int(path.size()) - 1;
  int top = leafIndex;  // index in path of the highest page to free
  while (top - 1 > 0 && pageOf(tree, path[top - 1].page, leafIndex - (top - 1)).count() == 1) --top;
  Page& keeper = pageOf(tree, path[top - 1].page, leafIndex - (top - 1));
  if (keeper.count() < 2) return true;
  removeEntry(keeper, g, path[top - 1].slot);
  for (int i = top; i <= leafIndex; ++i) tree.file->freePage(path[i].page);
  return true;
}

bool treeSetDeleted(const Tree& tree, const char* sortBytes, bool deleted) {
  bool wasDeleted = false;
  if (!treeFind(tree, sortBytes, &wasDeleted)) return false;
  if (wasDeleted == deleted) return true;
  std::vector<Step> path;
  descendCounting(tree, sortBytes, 0, deleted ? 1 : -1, &path);
  setEntryDeleted(pageOf(tree, path.back().page, 0), tree.g, path.back().slot, deleted);
  return true;
}

}  // namespace dbf::nsx
