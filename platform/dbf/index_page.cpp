#include "dbf/index_page.h"

namespace dbf::nsx {

void Page::format(quint16 tree, int level) {
  std::memset(bytes.get(), 0, kPageSize);
  bytes[0] = char(level == 0 ? kLeafPage : kInternalPage);
  bytes[1] = char(level);
  qToLittleEndian<quint16>(tree, bytes.get() + 2);
  touch(0, kPageSize);
}

void insertEntry(Page& page, const Geometry& g, int i, const char* entry) {
  const int size = g.entrySize(page.level());
  const int n = page.count();
  char* at = page.bytes.get() + entryOffset(g, page.level(), i);
  std::memmove(at + size, at, size_t((n - i) * size));
  std::memcpy(at, entry, size_t(size));
  page.touch(entryOffset(g, page.level(), i), entryOffset(g, page.level(), n + 1));
  page.setCount(n + 1);
}

void removeEntry(Page& page, const Geometry& g, int i) {
  const int size = g.entrySize(page.level());
  const int n = page.count();
  char* at = page.bytes.get() + entryOffset(g, page.level(), i);
  std::memmove(at, at + size, size_t((n - i - 1) * size));
  // The freed tail is cleared, so a page on disk never holds stale entries.
  std::memset(page.bytes.get() + entryOffset(g, page.level(), n - 1), 0, size_t(size));
  page.touch(entryOffset(g, page.level(), i), entryOffset(g, page.level(), n));
  page.setCount(n - 1);
}

void setEntryDeleted(Page& page, const Geometry& g, int i, bool deleted) {
  const int at = entryOffset(g, 0, i) + g.sortSize();
  page.bytes[at] = char(deleted ? kDeletedEntry : 0);
  page.touch(at, at + 1);
}

void setChildCounts(Page& page, const Geometry& g, int i, quint32 count, quint32 deleted) {
  const int at = entryOffset(g, page.level(), i) + g.sortSize() + 4;
  qToLittleEndian<quint32>(count, page.bytes.get() + at);
  qToLittleEndian<quint32>(deleted, page.bytes.get() + at + 4);
  page.touch(at, at + 8);
}

void addToChildCounts(Page& page, const Geometry& g, int i, int countDelta, int deletedDelta) {
  const char* entry = entryAt(page, g, i);
  setChildCounts(page, g, i, childCount(entry, g) + quint32(countDelta), childDeleted(entry, g) + quint32(deletedDelta));
}

void moveTail(Page& page, Page& target, const Geometry& g, int i) {
  const int level = page.level();
  const int n = page.count();
  const int size = g.entrySize(level);
  std::memcpy(target.bytes.get() + kPageHeader, page.bytes.get() + entryOffset(g, level, i), size_t((n - i) * size));
  target.touch(kPageHeader, entryOffset(g, level, n - i));
  target.setCount(n - i);
  std::memset(page.bytes.get() + entryOffset(g, level, i), 0, size_t((n - i) * size));
  page.touch(entryOffset(g, level, i), entryOffset(g, level, n));
  page.setCount(i);
}

void makeInternalEntry(char* out, const Geometry& g, const char* sortBytes, quint32 child, quint32 count,
                       quint32 deleted) {
  std::memcpy(out, sortBytes, size_t(g.sortSize()));
  qToLittleEndian<quint32>(child, out + g.sortSize());
  qToLittleEndian<quint32>(count, out + g.sortSize() + 4);
  qToLittleEndian<quint32>(deleted, out + g.sortSize() + 8);
}

Totals totalsOf(const Page& page, const Geometry& g) {
  Totals totals;
  const int n = page.count();
  for (int i = 0; i < n; ++i) {
    const char* entry = entryAt(page, g, i);
    if (page.level() == 0) {
      ++totals.count;
      totals.deleted += entryDeleted(entry, g) ? 1 : 0;
    } else {
      totals.count += childCount(entry, g);
      totals.deleted += childDeleted(entry, g);
    }
  }
  return totals;
}

}  // namespace dbf::nsx
