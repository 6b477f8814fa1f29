// Checking a whole tree, page by page, before an index is trusted.

#include "platform/dbf/index_tree.h"

#include <vector>

namespace dbf::nsx {
namespace {

class Verifier {
 public:
  Verifier(const Tree& tree, qint64 maxRecNo)
      : m_tree(tree), m_g(tree.g), m_maxRecNo(maxRecNo), m_seen(tree.file->pageCount(), false) {}

  // The totals below page number, whose entries must sort at or after low
  // and before high (null: unbounded).
  Totals check(quint32 number, int level, const char* low, const char* high) {
    Page page;
    m_tree.file->readPage(number, level, m_tree.id, m_g, page);
    if (m_seen[number]) fail(number);
    m_seen[number] = true;
    const int n = page.count();
    if (level > 0 && n == 0) fail(number);
    // The entries of the page and their keys first, then the pages below,
    // so that only the path down is held.
    std::vector<Entry> entries;
    entries.reserve(size_t(n));
    PageScan scan(m_tree, page);
    while (scan.next()) entries.push_back(scan.entry());
    if (int(entries.size()) != n || (n > 0 ? entries.back().end : kPageHeader) != page.used()) fail(number);
    Totals totals;
    for (int i = 0; i < n; ++i) {
      const char* sort = entries[size_t(i)].sort.data();
      const char* next = i + 1 < n ? entries[size_t(i + 1)].sort.data() : nullptr;
      if ((i > 0 || level == 0) && !inside(sort, low, high)) fail(number);
      if (next && !before(sort, next)) fail(number);
      const EntryFields& fields = entries[size_t(i)].fields;
      if (level == 0) {
        const qint64 recNo = qFromBigEndian<quint32>(sort + m_g.width);
        if (recNo < 1 || recNo > m_maxRecNo) fail(number);
        ++totals.count;
        totals.deleted += fields.deleted ? 1 : 0;
        continue;
      }
      const Totals below = check(fields.child, level - 1, i == 0 ? low : sort, next ? next : high);
      if (below.count != fields.count || below.deleted != fields.deletedBelow) fail(number);
      totals.count += below.count;
      totals.deleted += below.deleted;
    }
    if (level == 0 && totals.deleted != page.deletedCount()) fail(number);
    return totals;
  }

 private:
  bool before(const char* a, const char* b) const { return std::memcmp(a, b, size_t(m_g.sortSize())) < 0; }
  bool inside(const char* entry, const char* low, const char* high) const {
    return (!low || !before(entry, low)) && (!high || before(entry, high));
  }
  [[noreturn]] void fail(quint32 number) const {
    m_tree.file->corrupt(QStringLiteral("%1번 페이지가 손상되었습니다").arg(number));
  }

  const Tree& m_tree;
  const Geometry& m_g;
  qint64 m_maxRecNo;
  std::vector<bool> m_seen;
};

}  // namespace

void verifyTree(const Tree& tree, qint64 maxRecNo) {
  Verifier(tree, maxRecNo).check(tree.root->page, tree.root->height - 1, nullptr, nullptr);
}

}  // namespace dbf::nsx
