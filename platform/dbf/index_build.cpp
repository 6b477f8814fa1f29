#include "platform/dbf/index_build.h"

#include "platform/dbf/dbf_header.h"

#include <algorithm>

namespace dbf::nsx {
namespace {

// Bulk-built pages are filled to nine tenths, so the first keys added later
// do not split them at once.
constexpr int kFilled = kPageHeader + (kPageSize - kPageHeader) * 9 / 10;
// Pages are written in runs of this many.
constexpr int kRunPages = 64;

// Pages laid out in order and written at the end of the file a run at a
// time; each is numbered as it is added.
class PageOutput {
 public:
  explicit PageOutput(IndexFile& file) : m_file(file) {}

  quint32 add(const char* page) {
    const quint32 number = m_file.pageCount() + quint32(m_run.size() / kPageSize);
    m_run.insert(m_run.end(), page, page + kPageSize);
    if (m_run.size() == size_t(kRunPages) * kPageSize) flush();
    return number;
  }
  void flush() {
    if (m_run.empty()) return;
    m_file.appendPages(QByteArrayView(m_run.data(), qsizetype(m_run.size())));
    m_run.clear();
  }

 private:
  IndexFile& m_file;
  std::vector<char> m_run;
};

// Lays out one tree bottom-up from its leaf entries in order: an open page
// per level, written out when the next entry no longer fits, its first
// entry going up as the separator in the level above.
class TreeWriter {
 public:
  TreeWriter(PageOutput& out, quint16 tree, const Geometry& g) : m_out(out), m_tree(tree), m_g(g) {}

  void add(const char* sort, bool deleted) { addAt(0, sort, {deleted, 0, 0, 0}); }

  TreeRoot finish() {
    at(0);
    for (int level = 0;; ++level) {
      // The one page of the top level is the root.
      if (level + 1 == int(m_levels.size()) && m_levels[size_t(level)].written == 0) return {close(level), level + 1};
      closeAndRaise(level);
    }
  }

 private:
  struct Level {
    std::vector<char> page = std::vector<char>(kPageSize);
    int used = kPageHeader;
    int count = 0;
    int deleted = 0;
    qint64 below = 0;
    qint64 deletedBelow = 0;
    SortBytes first{};
    SortBytes previous{};
    int previousLength = 0;
    int written = 0;  // pages of the level already written

    void restart() {
      used = kPageHeader;
      count = deleted = 0;
      below = deletedBelow = 0;
      previousLength = 0;
    }
  };

  Level& at(int level) {
    while (int(m_levels.size()) <= level) m_levels.emplace_back();
    return m_levels[size_t(level)];
  }

  void addAt(int level, const char* sort, const EntryFields& fields) {
    char entry[2 + kMaxKeyWidth + kMaxVarint + kChildFields];
    Level* open = &at(level);
    const int length = storedLength(sort, m_g);
    int size = encodeEntry(entry, m_g, level, sharedPrefix(open->previous.data(), open->previousLength, sort, length),
                           sort, length, fields);
    if (open->count > 0 && open->used + size > kFilled) {
      closeAndRaise(level);
      open = &at(level);
      size = encodeEntry(entry, m_g, level, 0, sort, length, fields);
    }
    std::memcpy(open->page.data() + open->used, entry, size_t(size));
    if (open->count == 0) std::memcpy(open->first.data(), sort, size_t(m_g.sortSize()));
    open->used += size;
    ++open->count;
    std::memcpy(open->previous.data(), sort, size_t(length));
    open->previousLength = length;
    if (level == 0) {
      ++open->below;
      open->deleted += fields.deleted ? 1 : 0;
      open->deletedBelow += fields.deleted ? 1 : 0;
    } else {
      open->below += fields.count;
      open->deletedBelow += fields.deletedBelow;
    }
  }

  // Writes the open page of level out and starts an empty one; its number.
  quint32 close(int level) {
    Level& open = at(level);
    char* page = open.page.data();
    std::memset(page, 0, kPageHeader);
    std::memset(page + open.used, 0, size_t(kPageSize - open.used));
    page[field::kKind] = char(level == 0 ? kLeafPage : kInternalPage);
    page[field::kLevel] = char(level);
    qToLittleEndian<quint16>(m_tree, page + field::kTree);
    qToLittleEndian<quint16>(quint16(open.count), page + field::kCount);
    qToLittleEndian<quint16>(quint16(open.used), page + field::kUsed);
    qToLittleEndian<quint16>(quint16(level == 0 ? open.deleted : 0), page + field::kDeleted);
    const quint32 number = m_out.add(page);
    ++open.written;
    open.restart();
    return number;
  }

  void closeAndRaise(int level) {
    Level& open = at(level);
    const SortBytes first = open.first;
    EntryFields up{false, 0, quint32(open.below), quint32(open.deletedBelow)};
    up.child = close(level);
    addAt(level + 1, first.data(), up);
  }

  PageOutput& m_out;
  quint16 m_tree;
  Geometry m_g;
  std::vector<Level> m_levels;
};

// A sorted record: the sort bytes and the deleted flag.
constexpr int kFlagSize = 1;

}  // namespace

TagBuilder::TagBuilder(const IndexTag& tag, qint64 budget, const QString& spillBeside)
    : m_tag(tag),
      m_g(tag.geometry()),
      // Rows come in record-number order: entries of one key stay in it.
      m_sort(m_g.sortSize() + kFlagSize, m_g.width, budget, spillBeside),
      m_record(size_t(m_g.sortSize() + kFlagSize)) {}

void TagBuilder::add(const RowView& row) {
  if (!m_tag.includes(row)) return;
  m_tag.sortBytes(row, m_record.data(), m_scratch);
  m_record[size_t(m_g.sortSize())] = char(row.bytes[0] == header::kDeletedFlag ? 1 : 0);
  m_sort.add(m_record.data());
}

void TagBuilder::finish(IndexFile& file, TagRecord& record, int place) {
  PageOutput out(file);
  TreeWriter all(out, treeId(place, false), m_g);
  std::optional<TreeWriter> firsts;
  if (record.def.unique) firsts.emplace(out, treeId(place, true), m_g);
  // The first row of each key goes to the unique tag's second tree.
  SortBytes previous{};
  bool any = false;
  m_sort.drain([&](const char* entry) {
    const bool deleted = entry[m_g.sortSize()] != 0;
    all.add(entry, deleted);
    if (!firsts) return;
    if (!any || std::memcmp(previous.data(), entry, size_t(m_g.width)) != 0) firsts->add(entry, deleted);
    std::memcpy(previous.data(), entry, size_t(m_g.width));
    any = true;
  });
  record.all = all.finish();
  record.firsts = firsts ? firsts->finish() : TreeRoot{};
  out.flush();
}

}  // namespace dbf::nsx
