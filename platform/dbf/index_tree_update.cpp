// Keeping a tree current entry by entry. An insert that does not fit its
// page splits it, and the split climbs as far as the pages above are full;
// a page left empty is taken out of its parent and freed, so trees do not
// fill with empty pages as keys move.

#include "platform/dbf/index_tree.h"

#include "platform/failure.h"

#include <vector>

namespace dbf::nsx {
namespace {

// Where a descent passed through an internal page: the child it took.
struct Step {
  quint32 page;
  int slot;
  int offset;    // where that child's entry starts
  int fieldsAt;  // where its child fields start
  EntryFields fields;
};

// A place in a page for an entry, found by a scan: the entry there (if
// any) and the one after it, and how many key bytes the entry may share
// with the entry before it and the entry there with it.
struct Spot {
  int slot = 0;
  int offset = 0;  // where the entry at slot starts (the end of the entries after the last)
  bool hasEntry = false;
  Entry entry;
  bool hasAfter = false;  // the entry after it (for a removal)
  Entry after;
  int beforeShared = 0;
  int entryShared = 0;
  int beforeLength = 0;  // the stored key of the entry before (0 for none)
};

[[noreturn]] void damaged(const Tree& tree, const Page& page) {
  tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(page.number));
}

// The first entry of page at or after target (the sort size of bytes).
Spot locate(const Tree& tree, const Page& page, const char* target) {
  const int targetLength = storedLength(target, tree.g);
  Spot spot;
  PageScan scan(tree, page);
  Passed passed;
  int lcp = 0;
  if (scan.seek(target, tree.g.sortSize(), false, false, &passed, &lcp)) {
    spot.slot = scan.slot();
    spot.offset = scan.entry().offset;
    spot.hasEntry = true;
    spot.entry = scan.entry();
    spot.entryShared = std::min({lcp, targetLength, spot.entry.length});
    if (scan.next()) {
      spot.hasAfter = true;
      spot.after = scan.entry();
    }
  } else {
    spot.slot = page.count();
    spot.offset = page.used();
  }
  spot.beforeShared = passed.any ? std::min({passed.lcp, passed.length, targetLength}) : 0;
  spot.beforeLength = passed.any ? passed.length : 0;
  return spot;
}

// The place of an entry with sort bytes sort (null: none) at slot of page
// (slot <= count): the entry there and the one after it.
Spot spotAt(const Tree& tree, const Page& page, int slot, const char* sort) {
  const Geometry& g = tree.g;
  Spot spot;
  SortBytes before{};
  int beforeLength = 0;
  PageScan scan(tree, page);
  while (scan.next()) {
    if (scan.slot() == slot) {
      spot.hasEntry = true;
      spot.entry = scan.entry();
      if (scan.next()) {
        spot.hasAfter = true;
        spot.after = scan.entry();
      }
      break;
    }
    before = scan.entry().sort;
    beforeLength = scan.entry().length;
  }
  if (!spot.hasEntry && slot != page.count()) damaged(tree, page);
  spot.slot = slot;
  spot.offset = spot.hasEntry ? spot.entry.offset : page.used();
  spot.beforeLength = beforeLength;
  if (!sort) return spot;  // not for an insertion
  const int length = storedLength(sort, g);
  spot.beforeShared = sharedPrefix(before.data(), beforeLength, sort, length);
  if (spot.hasEntry) spot.entryShared = sharedPrefix(sort, length, spot.entry.sort.data(), spot.entry.length);
  return spot;
}

// The bytes that replace the entry at spot (if any) when the new entry goes
// in before it: the new entry, then that entry encoded after it.
QByteArray insertionBytes(const Tree& tree, int level, const Spot& spot, const char* sort, const EntryFields& fields) {
  const Geometry& g = tree.g;
  char buffer[2 * kMaxEntrySize];
  const int length = storedLength(sort, g);
  int size = encodeEntry(buffer, g, level, spot.beforeLength, spot.beforeShared, sort, length, fields);
  if (spot.hasEntry)
    size += encodeEntry(buffer + size, g, level, length, spot.entryShared, spot.entry.sort.data(), spot.entry.length,
                        spot.entry.fields);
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

// Takes the entry at spot out. The entry after it then follows the one
// before: it may share what both shared, which never takes more room.
void removeAt(const Tree& tree, Page& page, const Spot& spot) {
  const int level = page.level();
  char buffer[kMaxEntrySize];
  int size = 0;
  int end = spot.entry.end;
  if (spot.hasAfter) {
    const int shared = std::min(spot.entry.shared, spot.after.shared);
    size = encodeEntry(buffer, tree.g, level, spot.beforeLength, shared, spot.after.sort.data(), spot.after.length,
                       spot.after.fields);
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
  const Spot spot = spotAt(tree, page, slot, nullptr);
  // The first entry moved shares nothing on its new page.
  char first[kMaxEntrySize];
  const int size = encodeEntry(first, tree.g, level, 0, 0, spot.entry.sort.data(), spot.entry.length, spot.entry.fields);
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

// Whether the leaf entry sort, going in at slot of page, follows the row
// just before it in the same key: the next rows appended with that key
// (blank fields, mostly) go in right after it, so the page splits there
// and keeps its entries before, the new one at its end, and the rows that
// follow fill the pages after it. Splitting in half instead leaves a
// half-empty page behind each run of them.
bool followsItsRow(const Tree& tree, const Page& page, int slot, const char* sort) {
  if (page.level() != 0 || slot == 0 || slot >= page.count()) return false;
  PageScan scan(tree, page);
  scan.seekSlot(slot - 1);
  const char* before = scan.entry().sort.data();
  const int width = tree.g.width;
  return std::memcmp(before, sort, size_t(width)) == 0 &&
         qFromBigEndian<quint32>(before + width) + 1 == qFromBigEndian<quint32>(sort + width);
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
  parent.set(fieldsAt + 4, QByteArrayView(bytes, 8), true);
}

// Inserts an entry into the leaf the descent reached (path, by level; the
// leaf at 0) at spot, splitting that page when the entry does not fit and
// taking the split's new page into the level above, up to a new root.
void insertClimbing(const Tree& tree, const std::vector<Step>& path, SortBytes sort, EntryFields fields, Spot spot) {
  for (int level = 0;; ++level) {
    const quint32 number = path[size_t(level)].page;
    // The leaf's place comes from the key; above, the new page's entry
    // goes right after the entry of the page it split from.
    const auto place = [&](const Page& page, int afterSlot) {
      return level == 0 ? locate(tree, page, sort.data()) : spotAt(tree, page, afterSlot, sort.data());
    };
    if (level > 0) spot = place(tree.page(number, level), path[size_t(level)].slot + 1);
    if (insertAt(tree, tree.page(number, level), spot, sort.data(), fields)) return;

    // A row that follows its row stays at the end of the left half when
    // that has room for it there.
    const bool followed = followsItsRow(tree, tree.page(number, level), spot.slot, sort.data()) &&
                          spot.offset + int(insertionBytes(tree, 0, Spot{}, sort.data(), fields).size()) <= kPageSize;
    const int at = followed ? spot.slot : splitSlot(tree, tree.page(number, level), spot.slot);
    const quint32 rightNumber = tree.file->newPage(tree.id, level);
    moveTail(tree, tree.page(number, level), tree.page(rightNumber, level), at);
    const bool toRight = !followed && spot.slot >= at;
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
      if (!insertAt(tree, root, spotAt(tree, root, 0, leftSort.data()), leftSort.data(), leftFields) ||
          !insertAt(tree, root, spotAt(tree, root, 1, separator.data()), separator.data(), rightFields))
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

// A descent to the leaf of target: the pages passed, by level (the leaf at
// 0), and the place of target in the leaf.
struct Descent {
  std::vector<Step> path;
  Spot spot;
  bool found = false;  // an entry with target's sort bytes is there
};

Descent descend(const Tree& tree, const char* target) {
  const Geometry& g = tree.g;
  Descent descent;
  descent.path.resize(size_t(tree.root->height));
  quint32 number = tree.root->page;
  for (int level = tree.root->height - 1; level > 0; --level) {
    const Page& page = tree.page(number, level);
    if (page.count() == 0) tree.file->corrupt(QStringLiteral("빈 중간 페이지가 있습니다"));
    // The last child whose separator is at or before target; the first
    // separator is not looked at.
    PageScan scan(tree, page);
    Passed passed;
    int lcp = 0;
    scan.seek(target, g.sortSize(), true, true, &passed, &lcp);
    descent.path[size_t(level)] = {number, passed.slot, passed.offset, passed.end - kChildFields, passed.fields};
    number = passed.fields.child;
  }
  descent.path[0] = {number, 0, 0, 0, {}};
  descent.spot = locate(tree, tree.page(number, 0), target);
  descent.found = descent.spot.hasEntry && std::memcmp(descent.spot.entry.sort.data(), target, size_t(g.sortSize())) == 0;
  return descent;
}

// Adds the deltas to the counts the internal pages of path keep of the
// children it passed.
void addToCounts(const Tree& tree, const std::vector<Step>& path, int countDelta, int deletedDelta) {
  for (int level = 1; level < int(path.size()); ++level) {
    const Step& step = path[size_t(level)];
    EntryFields fields = step.fields;
    fields.count += quint32(countDelta);
    fields.deletedBelow += quint32(deletedDelta);
    setChildFields(tree.page(step.page, level), step.fieldsAt, fields);
  }
}

}  // namespace

bool treeFind(const Tree& tree, const char* sortBytes, bool* deleted) {
  const Descent descent = descend(tree, sortBytes);
  if (descent.found && deleted) *deleted = descent.spot.entry.fields.deleted;
  return descent.found;
}

bool treeInsert(const Tree& tree, const char* sortBytes, bool deleted) {
  const Descent descent = descend(tree, sortBytes);
  if (descent.found) return false;
  addToCounts(tree, descent.path, 1, deleted ? 1 : 0);
  SortBytes sort;
  std::memcpy(sort.data(), sortBytes, size_t(tree.g.sortSize()));
  insertClimbing(tree, descent.path, sort, {deleted, 0, 0, 0}, descent.spot);
  return true;
}

bool treeRemove(const Tree& tree, const char* sortBytes) {
  const Descent descent = descend(tree, sortBytes);
  if (!descent.found) return false;
  const std::vector<Step>& path = descent.path;
  addToCounts(tree, path, -1, descent.spot.entry.fields.deleted ? -1 : 0);
  removeAt(tree, tree.page(path[0].page, 0), descent.spot);
  const int height = tree.root->height;
  if (tree.page(path[0].page, 0).count() > 0 || height == 1) return true;

  // The empty leaf and the ancestors that hold nothing else go; the
  // lowest ancestor with other children keeps the rest. The root stays.
  int keeper = 1;
  while (keeper < height - 1 && tree.page(path[size_t(keeper)].page, keeper).count() == 1) ++keeper;
  Page& page = tree.page(path[size_t(keeper)].page, keeper);
  if (page.count() < 2) return true;
  removeAt(tree, page, spotAt(tree, page, path[size_t(keeper)].slot, nullptr));
  for (int level = keeper - 1; level >= 0; --level) tree.file->freePage(path[size_t(level)].page);
  return true;
}

bool treeSetDeleted(const Tree& tree, const char* sortBytes, bool deleted) {
  const Descent descent = descend(tree, sortBytes);
  if (!descent.found) return false;
  const Entry& entry = descent.spot.entry;
  if (entry.fields.deleted == deleted) return true;
  addToCounts(tree, descent.path, 0, deleted ? 1 : -1);
  Page& leaf = tree.page(descent.path[0].page, 0);
  const int at = entry.flagAt(leaf.bytes.get());
  const char flag = char((quint8(leaf.bytes[at]) & ~1) | (deleted ? 1 : 0));
  leaf.set(at, QByteArrayView(&flag, 1), true);
  leaf.setCounts(leaf.count(), leaf.used(), leaf.deletedCount() + (deleted ? 1 : -1), true);
  return true;
}

}  // namespace dbf::nsx
