#include "dbf/index_build.h"

#include "dbf/dbf_header.h"
#include "dbf/parallel_parts.h"

#include <algorithm>

namespace dbf::nsx {
namespace {

// Bulk-built pages are filled to nine tenths, so the first keys added later
// do not split them at once.
int filled(int capacity) { return std::max(2, capacity * 9 / 10); }

// Sorts the indexes of entries by their first keySize bytes, eight bytes at
// a time: each run of entries that share the bytes so far is sorted by its
// next eight as one machine word. Keys of one table often share long
// prefixes (blanks, right-aligned codes), and rows often come in key order
// already (codes, dates), which costs one pass.
class EntrySorter {
 public:
  EntrySorter(const char* entries, int stride, int keySize) : m_entries(entries), m_stride(stride), m_keySize(keySize) {}

  std::vector<quint32> sorted(qint64 count) {
    std::vector<quint32> order(static_cast<size_t>(count));
    for (size_t i = 0; i < order.size(); ++i) order[i] = quint32(i);
    if (inOrder(count)) return order;
    std::vector<Word> words(order.size());
    sort(order.data(), words.data(), order.size(), 0);
    return order;
  }

 private:
  struct Word {
    quint64 bytes;
    quint32 entry;
  };

  const char* entry(quint32 i) const { return m_entries + size_t(i) * size_t(m_stride); }

  bool inOrder(qint64 count) const {
    for (qint64 i = 1; i < count; ++i)
      if (std::memcmp(entry(quint32(i - 1)), entry(quint32(i)), size_t(m_keySize)) > 0) return false;
    return true;
  }

  // Bytes depth to depth + 8 of an entry's key, big-endian, zeros past it.
  quint64 wordAt(quint32 i, int depth) const {
    char bytes[8] = {};
    std::memcpy(bytes, entry(i) + depth, size_t(std::min(8, m_keySize - depth)));
    return qFromBigEndian<quint64>(bytes);
  }

  void sort(quint32* order, Word* words, size_t count, int depth) {
    for (; count > 1 && depth < m_keySize; depth += 8) {
      for (size_t i = 0; i < count; ++i) words[i] = {wordAt(order[i], depth), order[i]};
      std::sort(words, words + count, [](const Word& a, const Word& b) { return a.bytes < b.bytes; });
      for (size_t i = 0; i < count; ++i) order[i] = words[i].entry;
      if (words[0].bytes == words[count - 1].bytes) continue;  // one run: its next word
      for (size_t from = 0; from < count;) {
        size_t to = from + 1;
        while (to < count && words[to].bytes == words[from].bytes) ++to;
        if (to - from > 1) sort(order + from, words + from, to - from, depth + 8);
        from = to;
      }
      return;
    }
  }

  const char* m_entries;
  int m_stride;
  int m_keySize;
};

// What a parent page holds of one child page.
struct Child {
  const char* sort;  // the sort bytes of the child's first entry
  quint32 page;
  quint32 count;
  quint32 deleted;
};

// Lays out the header of a page in out (kPageSize bytes); the entries
// follow it.
char* formatPage(char* out, quint16 tree, int level, int count) {
  std::memset(out, 0, kPageSize);
  out[0] = char(level == 0 ? kLeafPage : kInternalPage);
  out[1] = char(level);
  qToLittleEndian<quint16>(tree, out + 2);
  qToLittleEndian<quint16>(quint16(count), out + 4);
  return out + kPageHeader;
}

// Writes a tree of the leaf entries taken in the given order at the end of
// file. The leaves of a large tree are laid out and written by several
// threads, each its share of them.
TreeRoot writeTree(IndexFile& file, quint16 tree, const Geometry& g, const char* entries,
                   const std::vector<quint32>& order) {
  const auto entry = [&](qint64 i) { return entries + size_t(order[size_t(i)]) * size_t(g.leafEntrySize()); };
  const qint64 count = qint64(order.size());
  const qint64 leaves = std::max<qint64>(1, (count + filled(g.leafCapacity()) - 1) / filled(g.leafCapacity()));
  const quint32 firstLeaf = file.addPages(quint32(leaves));
  std::vector<Child> children(static_cast<size_t>(leaves));
  const int parts = partsFor(count);
  runParts(parts, [&](int part) {
    const qint64 low = leaves * part / parts, high = leaves * (part + 1) / parts;
    std::vector<char> pages(size_t(high - low) * kPageSize);
    for (qint64 j = low; j < high; ++j) {
      const qint64 from = count * j / leaves, to = count * (j + 1) / leaves;
      char* out = formatPage(pages.data() + (j - low) * kPageSize, tree, 0, int(to - from));
      quint32 deleted = 0;
      for (qint64 i = from; i < to; ++i) {
        std::memcpy(out + (i - from) * g.leafEntrySize(), entry(i), size_t(g.leafEntrySize()));
        deleted += entryDeleted(entry(i), g) ? 1 : 0;
      }
      children[size_t(j)] = {to > from ? entry(from) : nullptr, firstLeaf + quint32(j), quint32(to - from), deleted};
    }
    file.writePages(firstLeaf + quint32(low), QByteArrayView(pages.data(), qsizetype(pages.size())));
  });

  int level = 0;
  const std::vector<char> noKey(size_t(g.sortSize()), '\0');
  while (children.size() > 1) {
    ++level;
    const qint64 n = qint64(children.size());
    const qint64 parents = (n + filled(g.internalCapacity()) - 1) / filled(g.internalCapacity());
    const quint32 firstParent = file.addPages(quint32(parents));
    std::vector<char> pages(size_t(parents) * kPageSize);
    std::vector<Child> above;
    for (qint64 j = 0; j < parents; ++j) {
      const qint64 from = n * j / parents, to = n * (j + 1) / parents;
      char* out = formatPage(pages.data() + j * kPageSize, tree, level, int(to - from));
      Child parent{children[size_t(from)].sort, firstParent + quint32(j), 0, 0};
      for (qint64 i = from; i < to; ++i) {
        const Child& child = children[size_t(i)];
        makeInternalEntry(out + (i - from) * g.internalEntrySize(), g, child.sort ? child.sort : noKey.data(),
                          child.page, child.count, child.deleted);
        parent.count += child.count;
        parent.deleted += child.deleted;
      }
      above.push_back(parent);
    }
    file.writePages(firstParent, QByteArrayView(pages.data(), qsizetype(pages.size())));
    children = std::move(above);
  }
  return {children.front().page, level + 1};
}

}  // namespace

TagBuilder::TagBuilder(const IndexTag& tag, qint64 rows) : m_tag(tag), m_g{tag.width()} {
  m_entries.reserve(size_t(rows) * size_t(m_g.leafEntrySize()));
}

void TagBuilder::add(const RowView& row) {
  if (!m_tag.includes(row)) return;
  const size_t at = m_entries.size();
  m_entries.resize(at + size_t(m_g.leafEntrySize()));
  m_tag.sortBytes(row, m_entries.data() + at, m_scratch);
  m_entries[at + size_t(m_g.sortSize())] = char(row.bytes[0] == header::kDeletedFlag ? kDeletedEntry : 0);
  ++m_count;
}

void TagBuilder::append(TagBuilder&& later) {
  m_entries.insert(m_entries.end(), later.m_entries.begin(), later.m_entries.end());
  m_count += later.m_count;
  later.m_entries = {};
}

void TagBuilder::finish(IndexFile& file, TagRecord& record, int place) {
  std::vector<quint32> order = EntrySorter(m_entries.data(), m_g.leafEntrySize(), m_g.sortSize()).sorted(m_count);
  record.all = writeTree(file, treeId(place, false), m_g, m_entries.data(), order);
  record.firsts = {};
  if (record.def.unique) {
    // The first row of each key.
    const auto key = [&](quint32 i) { return m_entries.data() + size_t(i) * size_t(m_g.leafEntrySize()); };
    const auto end = std::unique(order.begin(), order.end(), [&](quint32 a, quint32 b) {
      return std::memcmp(key(a), key(b), size_t(m_g.width)) == 0;
    });
    order.erase(end, order.end());
    record.firsts = writeTree(file, treeId(place, true), m_g, m_entries.data(), order);
  }
  m_entries = {};
}

}  // namespace dbf::nsx
