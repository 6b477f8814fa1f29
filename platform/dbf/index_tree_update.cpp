// Keeping a tree current entry by entry. An insert that does not fit its
// page splits it, and the split climbs as far as the pages above are full;
// a page left empty is taken out of its parent and freed, so trees do not
// fill with empty pages as keys move.

#include "dbf/index_tree.h"

#include "failure.h"

#include <vector>

namespace dbf::nsx {
namespace {

// Where a descent passed through an internal page: the child it took.
struct Step {
  quint32 page;
  int slot;
  int offset;    // where that child's entry starts
  int fieldsAt;  // where its child fields start
};

// A place in a page found by a scan: the entry there (if any) and the
// stored key of the one before.
struct Spot {
  int slot = 0;
  int offset = 0;  // where the entry at slot starts (the end of the entries after the last)
  bool hasEntry = false;
  Entry entry;
  SortBytes before{};
  int beforeLength = 0;
  bool hasAfter = false;  // the entry after it (for a removal)
  Entry after;
};

[[noreturn]] void damaged(const Tree& tree, const Page& page) {
  tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(page.number));
}

// The first entry of page at or after target (the sort size of bytes).
Spot locate(const Tree& tree, const Page& page, const char* target) {
  const int size = tree.g.sortSize();
  Spot spot;
  PageScan scan(tree, page);
  while (scan.next()) {
    const Entry& e = scan.entry();
    if (std::memcmp(e.sort.data(), target, size_t(size)) >= 0) {
      spot.slot = scan.slot();
      spot.offset = e.offset;
      spot.hasEntry = true;
      spot.entry = e;
      if (scan.next()) {
        spot.hasAfter = true;
        spot.after = scan.entry();
      }
      return spot;
    }
    spot.before = e.sort;
    spot.beforeLength = e.length;
  }
  spot.slot = page.count();
  spot.offset = page.used();
  return spot;
}

// The stored key of the entry at slot - 1, the entry at slot of page
// (slot <= count) and the one after it.
Spot spotAt(const Tree& tree, const Page& page, int slot) {
  Spot spot;
  PageScan scan(tree, page);
  while (scan.next()) {
    if (scan.slot() == slot) {
      spot.slot = slot;
      spot.offset = scan.entry().offset;
      spot.hasEntry = true;
      spot.entry = scan.entry();
      if (scan.next()) {
        spot.hasAfter = true;
        spot.after = scan.entry();
      }
      return spot;
    }
    spot.before = scan.entry().sort;
    spot.beforeLength = scan.entry().length;
  }
  if (slot != page.count()) damaged(tree, page);
  spot.slot = slot;
  spot.offset = page.used();
  return spot;
}

// The bytes that replace the entry at spot (if any) when the new entry goes
// in before it: the new entry, then that entry encoded after it.
QByteArray insertionBytes(const Tree& tree, int level, const Spot& spot, const char* sort, const EntryFields& fields) {
  const Geometry& g = tree.g;
  char buffer[2 * (2 + kMaxKeyWidth + kMaxVarint + kChildFields)];
  int size = encodeEntry(buffer, g, level, spot.before.data(), spot.beforeLength, sort, fields);
  if (spot.hasEntry) {
    size += encodeEntry(buffer + size, g, level, sort, storedLength(sort, g), spot.entry.sort.data(),
                        spot.entry.fields);
  }
  return QByteArray(buffer, size);
}

// Puts the entry in at spot; false, changing nothing, when it does not fit.
bool insertAt(const Tree& tree, Page& page, const Spot& spot, const char* sort, const EntryFields& fields) {
  const QByteArray bytes = insertionBytes(tree, page.level(), spot, sort, fields);
  const int replaced = spot.hasEntry ? spot.entry.end - spot.offset : 0;
  const int used = page.used() + int(bytes.size()) - replaced;
  if (used > kPageSize) return false;
  page.splice(spot.offset, replaced, bytes);
  page.setCounts(page.count() + 1, used, page.deletedCount() + (page.level() == 0 && fields.deleted ? 1 : 0));
  return true;
}

// Takes the entry at spot out; the entry after it is encoded again after
// the one before (which never takes more room).
void removeAt(const Tree& tree, Page& page, const Spot& spot) {
  const Geometry& g = tree.g;
  const int level = page.level();
  char buffer[2 + kMaxKeyWidth + kMaxVarint + kChildFields];
  int size = 0;
  int end = spot.entry.end;
  if (spot.hasAfter) {
    size = encodeEntry(buffer, g, level, spot.before.data(), spot.beforeLength, spot.after.sort.data(), spot.after.fields);
    end = spot.after.end;
  }
  page.splice(spot.offset, end - spot.offset, QByteArrayView(buffer, size));
  page.setCounts(page.count() - 1, page.used() - (end - spot.offset) + size,
                 page.deletedCount() - (level == 0 && spot.entry.fields.deleted ? 1 : 0));
}

// Moves the entries from slot on (slot <= count) to the empty page target.
void moveTail(const Tree& tree, Page& page, Page& target, int slot) {
  const int level = page.level();
  const int count = page.count(), used = page.used();
  if (slot == count) return;
  const Spot spot = spotAt(tree, page, slot);
  // The first entry moved shares nothing on its new page.
  char first[2 + kMaxKeyWidth + kMaxVarint + kChildFields];
  const int size = encodeEntry(first, tree.g, level, nullptr, 0, spot.entry.sort.data(), spot.entry.fields);
  QByteArray moved(first, size);
  moved.append(page.bytes.get() + spot.entry.end, used - spot.entry.end);
  int deleted = 0;
  if (level == 0) {
    PageScan scan(tree, page);
    while (scan.next()) deleted += scan.slot() >= slot && scan.entry().fields.deleted ? 1 : 0;
  }
  target.splice(kPageHeader, int(moved.size()), moved);
  target.setCounts(count - slot, kPageHeader + int(moved.size()), deleted);
  page.splice(spot.offset, used - spot.offset, {});
  page.setCounts(slot, spot.offset, page.deletedCount() - deleted);
}

// Where to split a full page that must take an entry at slot: after its
// last entry when the entry goes at the end (rows that come in key order
// then fill their pages), else where half its bytes lie on either side.
int splitSlot(const Tree& tree, const Page& page, int slot) {
  const int count = page.count();
  if (slot >= count) return page.level() == 0 ? count : count - 1;
  const int half = kPageHeader + (page.used() - kPageHeader) / 2;
  PageScan scan(tree, page);
  while (scan.next())
    if (scan.entry().end > half) return std::clamp(scan.slot() + 1, 1, count - 1);
  return count - 1;
}

// The separator of a page: the sort bytes of its first entry.
SortBytes firstSort(const Tree& tree, const Page& page) {
  PageScan scan(tree, page);
  if (!scan.next()) damaged(tree, page);
  return scan.entry().sort;
}

EntryFields childFields(const Tree& tree, const Page& child) {
  const Totals totals = pageTotals(tree, child);
  return {false, child.number, quint32(totals.count), quint32(totals.deleted)};
}

void setChildFields(Page& parent, int fieldsAt, const EntryFields& fields) {
  char bytes[8];
  qToLittleEndian<quint32>(fields.count, bytes);
  qToLittleEndian<quint32>(fields.deletedBelow, bytes + 4);
  parent.set(fieldsAt + 4, QByteArrayView(bytes, 8));
}

// Inserts an entry at level into the page the descent passed (path, by
// level; the leaf at 0), splitting that page when the entry does not fit
// and taking the split's new page into the level above, up to a new root.
void insertClimbing(const Tree& tree, const std::vector<Step>& path, int level, SortBytes sort, EntryFields fields) {
  for (;; ++level) {
    const quint32 number = path[size_t(level)].page;
    // The leaf's place comes from the key; above, the new page's entry
    // goes right after the entry of the page it split from.
    const auto place = [&](const Page& page, int afterSlot) {
      return level == 0 ? locate(tree, page, sort.data()) : spotAt(tree, page, afterSlot);
    };
    const int slot = level == 0 ? -1 : path[size_t(level)].slot + 1;
    Spot spot = place(tree.page(number, level), slot);
    if (insertAt(tree, tree.page(number, level), spot, sort.data(), fields)) return;

    const int at = splitSlot(tree, tree.page(number, level), spot.slot);
    const quint32 rightNumber = tree.file->newPage(tree.id, level);
    moveTail(tree, tree.page(number, level), tree.page(rightNumber, level), at);
    const bool toRight = spot.slot >= at;
    Page& half = tree.page(toRight ? rightNumber : number, level);
    spot = place(half, toRight ? spot.slot - at : spot.slot);
    if (!insertAt(tree, half, spot, sort.data(), fields)) damaged(tree, half);

    const EntryFields leftFields = childFields(tree, tree.page(number, level));
    const EntryFields rightFields = childFields(tree, tree.page(rightNumber, level));
    const SortBytes separator = firstSort(tree, tree.page(rightNumber, level));
    if (level + 1 == tree.root->height) {
      // The root split: a new root above the two halves.
      if (level + 1 >= kMaxHeight) tree.file->corrupt(QStringLiteral("트리가 너무 깊습니다"));
      const quint32 rootNumber = tree.file->newPage(tree.id, level + 1);
      const SortBytes leftSort = firstSort(tree, tree.page(number, level));
      Page& root = tree.page(rootNumber, level + 1);
      if (!insertAt(tree, root, spotAt(tree, root, 0), leftSort.data(), leftFields) ||
          !insertAt(tree, root, spotAt(tree, root, 1), separator.data(), rightFields))
        damaged(tree, root);
      *tree.root = {rootNumber, level + 2};
      return;
    }
    // The parent's entry for the left half gets its counts; the right half
    // goes in after it.
    const Step& up = path[size_t(level + 1)];
    setChildFields(tree.page(up.page, level + 1), up.fieldsAt, leftFields);
    sort = separator;
    fields = rightFields;
  }
}

// Descends to the leaf of target, adding the deltas to the counts on the
// way; the pages passed, by level.
std::vector<Step> descendCounting(const Tree& tree, const char* target, int countDelta, int deletedDelta) {
  const Geometry& g = tree.g;
  std::vector<Step> path(size_t(tree.root->height));
  quint32 number = tree.root->page;
  for (int level = tree.root->height - 1; level > 0; --level) {
    Page& page = tree.page(number, level);
    if (page.count() == 0) tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    // The last child whose separator is at or before target; the first
    // separator is not looked at.
    PageScan scan(tree, page);
    scan.next();
    Entry chosen = scan.entry();
    int chosenSlot = 0;
    while (scan.next() && std::memcmp(scan.entry().sort.data(), target, size_t(g.sortSize())) <= 0) {
      chosen = scan.entry();
      chosenSlot = scan.slot();
    }
    const int fieldsAt = chosen.end - kChildFields;
    path[size_t(level)] = {number, chosenSlot, chosen.offset, fieldsAt};
    if (countDelta != 0 || deletedDelta != 0) {
      EntryFields fields = chosen.fields;
      fields.count += quint32(countDelta);
      fields.deletedBelow += quint32(deletedDelta);
      setChildFields(page, fieldsAt, fields);
    }
    number = chosen.fields.child;
  }
  path[0] = {number, 0, 0, 0};
  return path;
}

}  // namespace

bool treeFind(const Tree& tree, const char* sortBytes, bool* deleted) {
  TreeCursor cursor(tree);
  cursor.lowerBound(sortBytes, tree.g.sortSize());
  if (!cursor.onEntry() || std::memcmp(cursor.entry(), sortBytes, size_t(tree.g.sortSize())) != 0) return false;
  if (deleted) *deleted = cursor.deleted();
  return true;
}

bool treeInsert(const Tree& tree, const char* sortBytes, bool deleted) {
  if (treeFind(tree, sortBytes)) return false;
  const std::vector<Step> path = descendCounting(tree, sortBytes, 1, deleted ? 1 : 0);
  SortBytes sort;
  std::memcpy(sort.data(), sortBytes, size_t(tree.g.sortSize()));
  insertClimbing(tree, path, 0, sort, {deleted, 0, 0, 0});
  return true;
}

bool treeRemove(const Tree& tree, const char* sortBytes) {
  bool wasDeleted = false;
  if (!treeFind(tree, sortBytes, &wasDeleted)) return false;
  const std::vector<Step> path = descendCounting(tree, sortBytes, -1, wasDeleted ? -1 : 0);
  Page& leaf = tree.page(path[0].page, 0);
  const Spot spot = locate(tree, leaf, sortBytes);
  if (!spot.hasEntry) damaged(tree, leaf);
  removeAt(tree, leaf, spot);
  const int height = tree.root->height;
  if (tree.page(path[0].page, 0).count() > 0 || height == 1) return true;

  // The empty leaf and the ancestors that hold nothing else go; the
  // lowest ancestor with other children keeps the rest. The root stays.
  int keeper = 1;
  while (keeper < height - 1 && tree.page(path[size_t(keeper)].page, keeper).count() == 1) ++keeper;
  Page& page = tree.page(path[size_t(keeper)].page, keeper);
  if (page.count() < 2) return true;
  removeAt(tree, page, spotAt(tree, page, path[size_t(keeper)].slot));
  for (int level = keeper - 1; level >= 0; --level) tree.file->freePage(path[size_t(level)].page);
  return true;
}

bool treeSetDeleted(const Tree& tree, const char* sortBytes, bool deleted) {
  bool wasDeleted = false;
  if (!treeFind(tree, sortBytes, &wasDeleted)) return false;
  if (wasDeleted == deleted) return true;
  const std::vector<Step> path = descendCounting(tree, sortBytes, 0, deleted ? 1 : -1);
  Page& leaf = tree.page(path[0].page, 0);
  const Spot spot = locate(tree, leaf, sortBytes);
  if (!spot.hasEntry) damaged(tree, leaf);
  const char flag = char((quint8(leaf.bytes[spot.entry.flagAt()]) & ~1) | (deleted ? 1 : 0));
  leaf.set(spot.entry.flagAt(), QByteArrayView(&flag, 1));
  leaf.setCounts(leaf.count(), leaf.used(), leaf.deletedCount() + (deleted ? 1 : -1));
  return true;
}

}  // namespace dbf::nsx
